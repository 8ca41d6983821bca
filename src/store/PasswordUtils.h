#pragma once

#include <QString>

// How SysUser.Password holds a password. New and changed passwords are stored as libsodium's
// Argon2id string (salt and cost inside it, about 100 characters). Databases made by older
// versions hold MD5Hex digests; those are still accepted and replaced at the user's next login.

// The stored form of a password (its UTF-8 bytes): a new random salt every time. Raises
// EAppError when the hash cannot be computed (out of memory).
QString PasswordHash(const QString& password);

// Whether the password matches the stored form, an Argon2id string or an MD5Hex digest (in
// either letter case). Anything else, empty text included, matches no password.
bool PasswordMatches(const QString& stored, const QString& password);

// Whether the stored form should be replaced by PasswordHash of the password at the next
// successful login: an old digest, or an Argon2id string made with a lower cost than today's.
bool PasswordNeedsRehash(const QString& stored);
