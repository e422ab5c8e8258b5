// "Account Definition - Bye Down", driven by keys.
#include "masters/ui/frmActDefByDn.h"
#include "ByDownTestData.h"
#include "MastersFixture.h"
#include "masters/ByDownDefs.h"
#include "support/WindowKeys.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

using WindowKeys::activate;

// Adds the by-down accounts and suppliers to the base window test. Their ids are kept in d, so the
// tests can compare what a window chose with what was created.
class frmActDefByDnTest : public MastersWindowTest {
protected:
    void SetUp() override
    {
        MastersWindowTest::SetUp();
        if (IsSkipped())
            return;
        d = ByDownTestData::make(st());
    }
    // Types into a field and leaves it with Enter.
    static void enter(QWidget* field, const QString& text)
    {
        // Focus comes first and its events must run before the typing: entering selects the old
        // text, and the keys then replace it. Without that the new text could be joined to the
        // old.
        field->setFocus();
        QCoreApplication::processEvents();  // entering selects the box's text
        if (auto* cb = qobject_cast<QComboBox*>(field))
            cb->setEditText(text);
        else
            QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        QCoreApplication::processEvents();
        // A list the focus moved on to drops down; close it for the next step.
        for (QComboBox* cb : field->window()->findChildren<QComboBox*>()) {
            if (cb->view()->isVisible())
                cb->hidePopup();
        }
    }
    // Takes a line edit or an editable combo box only; for another widget the second cast gives
    // null and the call on it crashes.
    static void clear(QWidget* field)
    {
        if (auto* le = qobject_cast<QLineEdit*>(field))
            le->clear();
        else
            qobject_cast<QComboBox*>(field)->setEditText(QString());
    }
    // Counts own and supplier definitions together, without a company filter, so a test can tell
    // an update from an insert.
    int rows() { return st().gcnMst->value(QStringLiteral("SELECT count(*) FROM ActDef1")).toInt(); }
    ByDownTestData::Data d;
};

TEST_P(frmActDefByDnTest, OpensEmptyWithTheCandidatesOfEachField)
{
    frmActDefByDn w(st());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Account Definition - Bye Down"));
    for (QWidget* f : {static_cast<QWidget*>(w.txtOwnAct), static_cast<QWidget*>(w.txtActGrp),
                       static_cast<QWidget*>(w.txtByDnAct)}) {
        EXPECT_TRUE(qobject_cast<QLineEdit*>(f)->text().isEmpty());
        EXPECT_EQ(w.idOf(f), 0);
    }
    EXPECT_EQ(w.lstAct->count(), 0);
    for (QPushButton* b : {w.cmdSaveOwn, w.cmdSave, w.cmdClose})
        EXPECT_TRUE(b->isEnabled());
    QStringList own;
    for (int i = 0; i < w.cmbOwnAct->count(); ++i)
        own << w.cmbOwnAct->itemText(i);
    // The own-account list is compared whole and in name order. The other two lists are only
    // probed for single entries, where findText returns -1 for a name that is not offered.
    EXPECT_EQ(own, (QStringList{QStringLiteral("Bye Down Expense"), QStringLiteral("Interest on Excise"),
                                QStringLiteral("Rounding"), QStringLiteral("TDS")}));
    EXPECT_NE(w.cmbByDnAct->findText(QStringLiteral("Discount Received")), -1);
    EXPECT_NE(w.cmbByDnAct->findText(QStringLiteral("Closing Stock Value")),
              -1);  // an asset
    EXPECT_EQ(w.cmbByDnAct->findText(QStringLiteral("Cash Account")), -1);
    EXPECT_EQ(w.cmbActName->findText(QStringLiteral("Sundry Creditors")),
              -1);  // a party group
    EXPECT_NE(w.cmbActName->findText(QStringLiteral("Creditors For Goods")), -1);
}

TEST_P(frmActDefByDnTest, FieldsNotFoundAreRefusedAndKeepTheFocus)
{
    frmActDefByDn w(st());
    activate(w);
    // Refusal depends on the field and not just on whether the account exists: Discount Received
    // is offered as a supplier's by-down account in the test above, but not as the own account.
    const struct {
        QWidget* field;
        const char* text;
        const char* message;
    } cases[] = {
        {w.txtOwnAct, "ZZZ", "Own Bye Down Account Codee not found."},
        {w.txtOwnAct, "DISR", "Own Bye Down Account Code not found."},  // exists, but income
        {w.cmbOwnAct, "Discount Received", "Own Bye Down Account Name not found."},
        {w.txtActGrp, "SD", "Account Group Code not found."},
        {w.cmbActName, "Sundry Debtors", "Account Group Name not found."},
        {w.txtByDnAct, "CASH", "Bye Down Account Code not found."},
        {w.cmbByDnAct, "Cash Account", "Bye Down Account Name not found."},
    };
    for (const auto& c : cases) {
        // The comparison below takes the whole list of recorded messages, so those of the previous
        // case have to go first.
        rec.clear();
        enter(c.field, QString::fromLatin1(c.text));
        ASSERT_EQ(rec.texts(), QStringList{QString::fromLatin1(c.message)}) << c.text;
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
        EXPECT_TRUE(c.field->hasFocus()) << c.text;
        // The refused text is removed so that the next case starts from an empty field; txtOwnAct
        // is used twice in a row.
        clear(c.field);
    }
}

TEST_P(frmActDefByDnTest, OwnByDownAccountIsSavedOnce)
{
    frmActDefByDn w(st());
    activate(w);
    // Nothing is chosen yet, so the save is refused and the focus goes to the name the user has to
    // fill in.
    w.cmdSaveOwn->click();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Enter Own Bye Down Account Name")});
    EXPECT_TRUE(w.cmbOwnAct->hasFocus());

    rec.clear();
    w.txtOwnAct->setFocus();
    QTest::keyClicks(w.txtOwnAct,
                     QStringLiteral("b'de"));  // the apostrophe is not taken
    EXPECT_EQ(w.txtOwnAct->text(), QStringLiteral("bde"));
    // Return looks the code up without regard to case: "bde" finds Bye Down Expense, fills in its
    // name and stores its id in chosen.
    QTest::keyClick(w.txtOwnAct, Qt::Key_Return);
    EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join('|').toStdString();
    EXPECT_EQ(w.cmbOwnAct->currentText(), QStringLiteral("Bye Down Expense"));
    EXPECT_EQ(w.chosen.ownActId, d.expense);
    // Enter moved on to the name list, which drops down; Esc closes it.
    ASSERT_TRUE(w.cmbOwnAct->hasFocus());
    // The list opens through the event loop, not within the key press, so the test waits up to a
    // second for it. Esc then goes to the open list and not to the box.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.cmbOwnAct->view()->isVisible(); }, 1000));
    QTest::keyClick(w.cmbOwnAct->view(), Qt::Key_Escape);
    EXPECT_FALSE(w.cmbOwnAct->view()->isVisible());
    w.cmdSaveOwn->setFocus();
    QTest::keyClick(w.cmdSaveOwn, Qt::Key_Return);
    ASSERT_EQ(rec.texts(), QStringList{QStringLiteral("Account Definition for Own Bye Down Account Saved.")});
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Message"));

    // Chosen by name the second time; still the one row.
    enter(w.cmbOwnAct, QStringLiteral("rounding"));
    EXPECT_EQ(w.txtOwnAct->text(), QStringLiteral("RND"));
    // The handler is called directly because its result tells whether the save went through, which
    // a click cannot return.
    ASSERT_TRUE(w.cmdSaveOwn_Click());
    // The second save replaces the own account, so the count stays at 1 and the stored id becomes
    // 26, the account chosen as Rounding.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(ByDownDefs::OwnAccount(*st().gcnMst, st().gintNewId), 26);

    // An emptied name forgets the account.
    enter(w.cmbOwnAct, QString());
    // Emptying one half of the code and name pair has to clear the other half and the id, or a
    // later save could still use the old account.
    EXPECT_TRUE(w.txtOwnAct->text().isEmpty());
    EXPECT_EQ(w.chosen.ownActId, 0);
}

// Follows two suppliers through one window and then opens a second one. Beta is saved first, Alpha
// next, and Beta is changed last. The new window must show Alpha, which proves that the row added
// last counts and not the one saved last. The inner block destroys the first window before the
// second is built.
TEST_P(frmActDefByDnTest, SupplierByDownAccountsAreSavedAndTheLastAddedShownAtOpening)
{
    {
        frmActDefByDn w(st());
        activate(w);
        w.cmdSave->click();
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Select Supplier Name")});

        rec.clear();
        enter(w.txtActGrp, QStringLiteral("cfg"));
        EXPECT_TRUE(rec.boxes.empty()) << rec.texts().join('|').toStdString();
        EXPECT_EQ(w.cmbActName->currentText(), QStringLiteral("Creditors For Goods"));
        ASSERT_EQ(w.lstAct->count(), 2);
        EXPECT_EQ(w.lstAct->item(0)->text(), QStringLiteral("Alpha Pharma"));

        w.lstAct->setFocus();
        // Changing the current row loads that supplier's definition; without one the by-down
        // fields stay empty and a save asks for the account.
        w.lstAct->setCurrentRow(1);  // Beta Drugs: no definition yet
        EXPECT_TRUE(w.txtByDnAct->text().isEmpty());
        w.cmdSave->click();
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Select By Down Account Name.")});
        EXPECT_TRUE(w.cmbByDnAct->hasFocus());

        rec.clear();
        enter(w.txtByDnAct, QStringLiteral("disr"));
        EXPECT_EQ(w.cmbByDnAct->currentText(), QStringLiteral("Discount Received"));
        ASSERT_TRUE(w.cmdSave_Click());
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Account Definition for Bye Down Account Saved.")});

        w.lstAct->setCurrentRow(0);  // Alpha Pharma
        // Beta's account was still in the fields a moment ago. If moving to Alpha did not empty
        // them, the next save would give Alpha the account meant for Beta.
        EXPECT_TRUE(w.txtByDnAct->text().isEmpty());
        EXPECT_EQ(w.chosen.byDnActId, 0);
        enter(w.cmbByDnAct, QStringLiteral("Bye Down Expense"));
        EXPECT_EQ(w.txtByDnAct->text(), QStringLiteral("BDE"));
        ASSERT_TRUE(w.cmdSave_Click());

        // Beta again: its row is updated.
        w.lstAct->setCurrentRow(1);
        // Coming back to Beta shows DISR, read from the definition saved above.
        EXPECT_EQ(w.txtByDnAct->text(), QStringLiteral("DISR"));
        enter(w.txtByDnAct,
              QStringLiteral("BDE"));  // the box selects its text on entry
        ASSERT_TRUE(w.cmdSave_Click());
        // Two suppliers were saved three times in all, and two rows mean that the third save
        // changed Beta's row instead of adding one.
        EXPECT_EQ(rows(), 2);
        EXPECT_EQ(ByDownDefs::SupplierAccount(*st().gcnMst, st().gintNewId, d.beta), d.expense);

        // Another group empties the supplier's by-down fields.
        enter(w.txtActGrp, QStringLiteral("DT"));
        EXPECT_EQ(w.cmbActName->currentText(), QStringLiteral("Duties & Taxes"));
        // The supplier shown belonged to the former group, so its account must not stay on screen
        // beside the new group's list.
        EXPECT_TRUE(w.txtByDnAct->text().isEmpty());
        EXPECT_EQ(w.lstAct->count(), 2);  // VAT and Excise
    }
    frmActDefByDn again(st());
    // Nothing is typed into this window: group, supplier and account must all be filled in from
    // the stored row as it is built.
    EXPECT_EQ(again.txtActGrp->text(), QStringLiteral("CFG"));
    ASSERT_NE(again.lstAct->currentItem(), nullptr);
    EXPECT_EQ(again.lstAct->currentItem()->text(),
              QStringLiteral("Alpha Pharma"));  // the row added last
    EXPECT_EQ(again.cmbByDnAct->currentText(), QStringLiteral("Bye Down Expense"));
    EXPECT_EQ(again.chosen.byDnActId, d.expense);
}

}  // namespace

// The tests above are parameterised, so they run only through this instantiation, once for each
// back end.
INSTANTIATE_BOTH_BACKENDS(frmActDefByDnTest);
