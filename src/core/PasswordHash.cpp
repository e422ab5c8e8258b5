/*
 * Makes and checks password hashes with libsodium. New hashes and needsRehash take their work
 * limits from g_cost, so setCost moves both together, while verify uses the limits written in the
 * stored hash itself. In verify and needsRehash, isHash first sets clear passwords apart.
 */
#include "core/PasswordHash.h"

#include <sodium.h>
#include <stdexcept>

namespace PasswordHash {

namespace {

void ensureSodium()
{
    // Runs once, on first use. sodium_init gives 1 when the library is already started, so only a
    // negative result is a failure.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("The password library could not start.");
}

// Interactive limits: a log-in stays well under a second on a shop's PC.
Cost g_cost = Cost::Interactive;

unsigned long long opsLimit()
{
    return g_cost == Cost::Interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN;
}

size_t memLimit()
{
    return g_cost == Cost::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MIN;
}

}  // namespace

void setCost(Cost cost) { g_cost = cost; }

QString hash(const QString& password)
{
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()), opsLimit(), memLimit()) != 0)
        throw std::runtime_error("Out of memory while storing a password.");
    return QString::fromLatin1(out);
}

bool isHash(const QString& stored) { return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX)); }

bool verify(const QString& stored, const QString& typed)
{
    if (!isHash(stored))
        return stored == typed;
    ensureSodium();
    const QByteArray h = stored.toLatin1();
    // A libsodium hash fits this size with its closing zero, so a longer text cannot be one.
    if (h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray pw = typed.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}

bool needsRehash(const QString& stored)
{
    if (!isHash(stored))
        return true;
    ensureSodium();
    const QByteArray h = stored.toLatin1();
    if (h.size() >= crypto_pwhash_STRBYTES)
        return true;
    // Both 1 (other limits) and -1 (unreadable hash) ask for a new hash.
    return crypto_pwhash_str_needs_rehash(h.constData(), opsLimit(), memLimit()) != 0;
}

}  // namespace PasswordHash
