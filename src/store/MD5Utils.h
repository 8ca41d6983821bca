#pragma once

#include <QString>

// The password digest: MD5 as 32 upper-case hex digits, of the text's Windows-1252 bytes when
// every character has one (so digests made on the old 8-bit systems stay valid), else of its
// UTF-8 bytes.
QString MD5Hex(const QString& text);
