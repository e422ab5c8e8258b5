// A run that must commit a year and then the company's masters notes, in
// the year's own transaction, that the masters are still to be committed;
// the note goes once they are. A later run of the same work finds a note
// left by a run that stopped between the two commits, says so, and
// completes it.
#pragma once

#include "core/Connection.h"

#include <QString>
#include <functional>

namespace PendingRun {

// Inside the year's open transaction: the run of this kind still has the
// masters to commit.
void Mark(Connection& year, const QString& kind, int newId, int oldId);
// After the second commit: the run is whole.
void Clear(Connection& year, const QString& kind, int newId, int oldId);
// A note left by a run that stopped between its two commits.
bool Left(Connection& year, const QString& kind, int newId, int oldId);
// Shows that the run named stopped half-way and that this run completes it.
void ShowCompleting(const QString& what);

// Called between the two commits; tests make a run fail there.
void BetweenCommits(const QString& kind);
void SetBetweenCommits(std::function<void(const QString& kind)> hook);

}  // namespace PendingRun
