// Stored passwords: Argon2id hashes in libsodium's string form. A value that
// is not such a hash is a clear password left by older data; it is compared
// exactly, and the caller replaces it by its hash once it has matched.
#pragma once

#include <QString>

namespace PasswordHash {

// The work each new hash costs, which needsRehash also holds stored hashes
// to. The program keeps Interactive; Least is for the tests, whose windows
// check passwords many times over and care only that they match.
enum class Cost { Interactive, Least };
void setCost(Cost cost);

// The stored form of a password (an "$argon2id$..." string).
QString hash(const QString& password);
// True when the stored value is a hash rather than a clear password.
bool isHash(const QString& stored);
// Checks a typed password against a stored hash or clear password.
bool verify(const QString& stored, const QString& typed);
// True when the stored value should be rewritten: a clear password, or a
// hash made with weaker settings than today's.
bool needsRehash(const QString& stored);

}  // namespace PasswordHash
