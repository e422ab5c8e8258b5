// What a test that opens windows as the menu does sets up: the area's
// windows registered afresh, and the edit password set and answered so that
// Edit and Delete ask no dialog; the password prompt is put back when the
// session ends.
#pragma once

#include "core/AppState.h"
#include "core/KVChkRgt.h"
#include "core/ui/WindowRegistry.h"

#include <optional>

class WindowSession {
public:
    WindowSession(AppState& st, void (*registerWindows)())
    {
        WindowRegistry::clear();
        registerWindows();
        KVChkRgt::SetEditPassword(st, QStringLiteral("pass"));
        m_previous = KVChkRgt::SetEditPasswordPrompt([]() -> std::optional<QString> { return QStringLiteral("pass"); });
    }
    ~WindowSession() { KVChkRgt::SetEditPasswordPrompt(m_previous); }
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

private:
    KVChkRgt::PasswordPrompt m_previous;
};
