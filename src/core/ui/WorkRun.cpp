/*
 * Deletes a window's work rows through the function it was given and zeroes the window's own id
 * through a reference, so a second close finds nothing to do.
 */
#include "core/ui/WorkRun.h"

#include "core/DbError.h"
#include "core/ui/ErrorBox.h"

WorkRun::WorkRun(long long& id, Remove remove) : m_id(id), m_remove(std::move(remove)) {}

WorkRun::~WorkRun() { closeQuietly(); }

void WorkRun::close(const QString& label)
{
    if (m_id == 0)
        return;
    ErrorBox::guard(label, [&] { m_remove(m_id); });
    m_id = 0;
}

// With id 0 this stops before restartStep, which would otherwise call the remove function with 0.
bool WorkRun::closeStep(const QString& label) { return m_id == 0 || restartStep(label); }

bool WorkRun::restartStep(const QString& label)
{
    if (!ErrorBox::guardStep(label, [&] { m_remove(m_id); }))
        return false;
    m_id = 0;
    return true;
}

void WorkRun::closeQuietly()
{
    if (m_id == 0)
        return;
    try {
        m_remove(m_id);
    } catch (const DbError&) {
        // Only left over: no other run reads these rows.
    }
    m_id = 0;
}
