#pragma once

// libsodium must be initialised once before its first use; this does it on the first call and
// raises EAppError when the library cannot start (no source of random numbers).
void RequireSodium();
