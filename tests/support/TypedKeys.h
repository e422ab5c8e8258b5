// Number boxes that refuse a key which would take them out of their range:
// each case types one key at the end of a box already holding a text.
#pragma once

#include "support/TestSupport.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace TypedKeys {

struct Case {
    QLineEdit* box;
    const char* before;
    const char* key;
    const char* message;  // empty: the key is taken
};

// A refused key leaves the text and the focus, with one "Validation Message"
// box; a key taken is added to the text without a box.
inline void check(std::initializer_list<Case> cases, MessageRecorder& rec)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + c.key);
        c.box->setFocus();
        c.box->setText(QString::fromLatin1(c.before));
        c.box->setCursorPosition(int(c.box->text().size()));
        rec.clear();
        QTest::keyClicks(c.box, QString::fromLatin1(c.key));
        if (*c.message) {
            EXPECT_EQ(c.box->text(), QString::fromLatin1(c.before));
            ASSERT_EQ(rec.boxes.size(), 1u);
            EXPECT_EQ(rec.boxes[0].text, QString::fromLatin1(c.message));
            EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
            EXPECT_TRUE(c.box->hasFocus());
        } else {
            EXPECT_EQ(c.box->text(), QString::fromLatin1(c.before) + QString::fromLatin1(c.key));
            EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join(u'|').toStdString();
        }
    }
}

}  // namespace TypedKeys
