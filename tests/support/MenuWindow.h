// A window of the tests opened from its menu item as the main window opens
// it (the item's document kind, title and values), shown and active.
#pragma once

#include "core/MenuTree.h"
#include "core/ui/WindowRegistry.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// A window of the registry opened under its name with the request, shown
// and active; null when the name opens no window of that class.
template <class W>
std::unique_ptr<W> openByName(AppState& st, const QString& windowName, const OpenRequest& req)
{
    auto* w = qobject_cast<W*>(WindowRegistry::create(windowName, st, req));
    if (!w)
        return nullptr;
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    return std::unique_ptr<W>(w);
}

template <class W>
std::unique_ptr<W> openFromMenu(AppState& st, const char* menuName, const char* caption = nullptr, long long openId = 0)
{
    const MenuTree::Item* item = MenuTree::find(QString::fromLatin1(menuName));
    EXPECT_NE(item, nullptr) << menuName;
    if (!item)
        return nullptr;
    if (caption) {
        EXPECT_EQ(item->caption, QString::fromLatin1(caption));
    }
    OpenRequest req;
    req.menuName = item->name;
    req.docId = item->docId;
    req.title = item->title;
    req.args = item->args;
    req.openId = openId;
    std::unique_ptr<W> w = openByName<W>(st, item->window, req);
    EXPECT_NE(w, nullptr) << menuName;
    return w;
}
