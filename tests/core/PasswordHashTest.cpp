/*
 * Checks hashing and verifying of passwords, including stored texts that are still clear
 * passwords. The cost of a new hash is a setting shared by the whole process, so a test that
 * depends on the program's own cost holds a ProgramCost while it hashes. needsRehash compares a
 * stored text with the cost in force at the time of the call, which makes the order of hashing and
 * changing the cost matter.
 */
#include "core/PasswordHash.h"

#include <gtest/gtest.h>

namespace {

// The program's own cost, for the tests of the hashes themselves.
struct ProgramCost {
    ProgramCost() { PasswordHash::setCost(PasswordHash::Cost::Interactive); }
    // Sets the least cost and does not bring back an earlier one, so these guards must not be
    // nested: the inner one would end the outer one's cost.
    ~ProgramCost() { PasswordHash::setCost(PasswordHash::Cost::Least); }
};

}  // namespace

TEST(PasswordHash, HashVerifiesOnlyItsPassword)
{
    const ProgramCost cost;
    const QString h = PasswordHash::hash(QStringLiteral("Secret 1"));
    EXPECT_TRUE(h.startsWith(QLatin1String("$argon2id$")));
    EXPECT_FALSE(h.contains(QLatin1String("Secret")));
    EXPECT_TRUE(PasswordHash::isHash(h));
    EXPECT_TRUE(PasswordHash::verify(h, QStringLiteral("Secret 1")));
    EXPECT_FALSE(PasswordHash::verify(h, QStringLiteral("secret 1")));
    EXPECT_FALSE(PasswordHash::verify(h, QString()));
    EXPECT_FALSE(PasswordHash::needsRehash(h));
    // Salted: the same password never gives the same text twice.
    EXPECT_NE(h, PasswordHash::hash(QStringLiteral("Secret 1")));
}

TEST(PasswordHash, ClearPasswordOfOlderDataComparesExactly)
{
    // Text that is not a hash is compared as it stands, so case and a trailing blank count.
    EXPECT_FALSE(PasswordHash::isHash(QStringLiteral("abc")));
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("abc"), QStringLiteral("abc")));
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("abc"), QStringLiteral("abc ")));
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("abc"), QStringLiteral("ABC")));
    EXPECT_TRUE(PasswordHash::needsRehash(QStringLiteral("abc")));
    // A broken hash never matches.
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("$argon2id$v=19$garbage"), QStringLiteral("x")));
}

TEST(PasswordHash, AHashCheaperThanTheProgramsIsMadeAnewAndStillMatches)
{
    // Must be hashed before the guard below raises the cost; hashed after it, this would already
    // have the program's cost and needsRehash would be false.
    const QString cheap = PasswordHash::hash(QStringLiteral("Secret 1"));
    const ProgramCost cost;
    EXPECT_TRUE(PasswordHash::needsRehash(cheap));
    EXPECT_TRUE(PasswordHash::verify(cheap, QStringLiteral("Secret 1")));
    const QString h = PasswordHash::hash(QStringLiteral("Secret 1"));
    // Argon2id at 64 MiB and two passes.
    EXPECT_TRUE(h.startsWith(QLatin1String("$argon2id$v=19$m=65536,t=2,p=1$"))) << h.toStdString();
    EXPECT_FALSE(PasswordHash::needsRehash(h));
}
