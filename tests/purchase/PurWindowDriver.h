// Driving the purchase window in tests: opened as its menu item opens it,
// fields typed into and left with Tab, and the edit password answered.
#pragma once

#include "core/KVChkRgt.h"
#include "core/MenuTree.h"
#include "core/ui/WindowRegistry.h"
#include "purchase/ui/FrmPurPhrmI.h"
#include "purchase/ui/PurchaseWindows.h"
#include "support/MenuWindow.h"
#include "support/WindowKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace PurWindowDriver {

// The window as the menu item opens it, shown and active.
inline std::unique_ptr<FrmPurPhrmI> open(AppState& st, const char* menuName, long long openId = 0)
{
    WindowRegistry::clear();
    PurchaseWindows::registerAll();
    return openFromMenu<FrmPurPhrmI>(st, menuName, nullptr, openId);
}

// Lists that dropped down when they got the focus go up again.
inline void closePopups(QWidget& w) { WindowKeys::closePopups(w); }

// Types into a field and leaves it with Tab.
inline void type(FrmPurPhrmI& w, QWidget* field, const QString& text) { WindowKeys::type(w, field, text); }

// Edit and delete ask the password; the user types it right.
struct RightPassword {
    explicit RightPassword(AppState& st)
    {
        KVChkRgt::SetEditPassword(st, QStringLiteral("pass"));
        previous = KVChkRgt::SetEditPasswordPrompt([]() -> std::optional<QString> { return QStringLiteral("pass"); });
    }
    ~RightPassword() { KVChkRgt::SetEditPasswordPrompt(previous); }
    KVChkRgt::PasswordPrompt previous;
};

}  // namespace PurWindowDriver
