// Footer-field captions per document kind: shown for the chosen kind, added
// or updated by Ok, apostrophes kept out.
#include "printing/CapSet.h"
#include "printing/PrintingTestSupport.h"
#include "printing/ui/FrmDocCapSet.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Drives the caption window through its kind list, caption boxes and Ok handler, then checks the
// boxes and the CapSet rows behind them. The chosen kind decides both which row fills the boxes
// and which row Ok writes, so the tests switch kinds between saves to show that captions stay with
// their own kind. The fixture supplies the application state, the settings connection and the
// recorder that catches message boxes.
class FrmDocCapSetTest : public PrintingWindowTest {
protected:
    QStringList shown(const FrmDocCapSet& w)
    {
        QStringList t;
        for (QLineEdit* e : w.TxtFld)
            t << e->text();
        return t;
    }
};

TEST_P(FrmDocCapSetTest, KindsInOrderAndEmptyBoxesWithoutARow)
{
    FrmDocCapSet w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Set Caption for Document Footer Part"));
    const QList<std::pair<QString, int>> expected = {{"Sales Invoice", 7},    {"Sales Invoice 141", 141},
                                                     {"Purchase Voucher", 8}, {"Purchase Voucher 150", 150},
                                                     {"Purchase Return", 12}, {"Sales Return", 11}};
    ASSERT_EQ(w.CboDoc->count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(w.CboDoc->itemText(i), expected[i].first);
        EXPECT_EQ(w.CboDoc->itemData(i).toInt(), expected[i].second);
    }
    EXPECT_EQ(w.CboDoc->currentIndex(), 0);
    EXPECT_EQ(shown(w), QStringList(4, QString()));
}

TEST_P(FrmDocCapSetTest, OkAddsARowPerKindAndLaterUpdatesIt)
{
    FrmDocCapSet w(st());
    w.show();
    w.TxtFld[0]->setText(QStringLiteral("Doctor"));
    w.TxtFld[2]->setText(QStringLiteral("Patient"));
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Setting Saved."));
    EXPECT_EQ(rec.boxes[0].icon, Msg::Icon::Information);
    EXPECT_TRUE(w.isVisible());

    w.CboDoc->setCurrentIndex(1);
    // Kind 141 has no row yet, so choosing it must blank the boxes; otherwise the next Ok would
    // also store "Doctor" under this kind.
    EXPECT_EQ(shown(w), QStringList(4, QString()));
    w.TxtFld[3]->setText(QStringLiteral("Ward"));
    w.cmdOk_Click();
    w.CboDoc->setCurrentIndex(0);
    EXPECT_EQ(shown(w), (QStringList{"Doctor", "", "Patient", ""}));
    w.TxtFld[0]->setText(QStringLiteral("Dr."));
    w.cmdOk_Click();

    // Box index and column number are two apart: TxtFld[0] lands in FldCap2 and TxtFld[3] in
    // FldCap5, while FldCap1 stays empty.
    QSqlQuery q = set().exec(QStringLiteral("Select CapSetId, DocId, FldCap1, FldCap2, FldCap5 from CapSet "
                                            "where NewId = ? order by CapSetId"),
                             {st().gintNewId});
    QStringList rows;
    while (q.next())
        rows << QStringLiteral("%1 %2 [%3] %4 %5")
                    .arg(q.value(0).toInt())
                    .arg(q.value(1).toInt())
                    .arg(q.value(2).toString(), q.value(3).toString(), q.value(4).toString());
    // Three saves leave two rows: the second save for kind 7 changed row 1 instead of adding a
    // third.
    EXPECT_EQ(rows, (QStringList{"1 7 [] Dr. ", "2 141 []  Ward"}));
}

TEST_P(FrmDocCapSetTest, AnApostropheCannotBeTypedAndCaptionsStopAtFifteen)
{
    FrmDocCapSet w(st());
    w.show();
    w.TxtFld[1]->setFocus();
    QTest::keyClicks(w.TxtFld[1], QStringLiteral("Doctor's name and address"));
    // The refused apostrophe does not count towards the limit: "Doctors name an" is exactly 15
    // characters.
    EXPECT_EQ(w.TxtFld[1]->text(), QStringLiteral("Doctors name an"));
}

INSTANTIATE_BOTH_BACKENDS(FrmDocCapSetTest);

}  // namespace
