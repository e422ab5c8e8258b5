// The print format chosen per document and the text print margins, through
// their windows.
#include "core/MdlMisc.h"
#include "printing/PrintFormatSettings.h"
#include "printing/ui/frmPrnFrmt.h"
#include "printing/ui/frmPrntFrmt.h"
#include "support/TestSupport.h"
#include "support/TestRows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

// Drives the two print settings windows with key presses and clicks, then reads the stored rows
// back to see what was saved. The first fixture fills FormList and FrmtList with two documents and
// four formats, empties PrnFrmt, and tests the window that picks a graphics and a text format per
// document. The second empties Frmt1 and tests the window for the format name and margins. Message
// boxes land in rec, so a test clears it before checking a later message. The tests of both
// fixtures are instantiated for both database backends.
class PrintFormatChoice : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A skip raised in the base SetUp only ends that function, so this one has to return by
        // itself before it touches a database that may not be there.
        if (IsSkipped())
            return;
        // Both lists are emptied first so that the counts, ids and order checked below depend on
        // the rows inserted here alone.
        datSet().exec(QStringLiteral("DELETE FROM FormList"));
        datSet().exec(QStringLiteral("DELETE FROM FrmtList"));
        const QString form = QStringLiteral("INSERT INTO FormList (FormListId, DocId, FormUsrName) VALUES (?, ?, ?)");
        // Zeta Bill gets the lower id but the later name, so a list ordered by id would differ
        // from one ordered by name.
        datSet().exec(form, {1, 500, QStringLiteral("Zeta Bill")});
        datSet().exec(form, {2, 501, QStringLiteral("Alpha Voucher")});
        const QString frmt = QStringLiteral("INSERT INTO FrmtList (FrmtListId, DocId, FrmtName, FrmtUsrName, FrmtDesc, "
                                            "WinText) VALUES (?, ?, ?, ?, ?, ?)");
        // The last value sorts a format into its box: "W" rows are offered in cboPrnt, "T" rows in
        // cboText. Graphics formats carry a file name, text formats a number as text. Document 501
        // gets no "W" row, which leaves its graphics box empty.
        datSet().exec(frmt, {1, 500, QStringLiteral("ZetaA.rpt"), QStringLiteral("Zeta graphics A"),
                             QStringLiteral("First layout"), QStringLiteral("W")});
        datSet().exec(frmt, {2, 500, QStringLiteral("ZetaB.rpt"), QStringLiteral("Zeta graphics B"),
                             QStringLiteral("Second layout"), QStringLiteral("W")});
        datSet().exec(frmt, {3, 500, QStringLiteral("8"), QStringLiteral("Zeta text 8x6"), QStringLiteral("Text"),
                             QStringLiteral("T")});
        datSet().exec(frmt, {4, 501, QStringLiteral("9"), QStringLiteral("Alpha text"), QStringLiteral("Text"),
                             QStringLiteral("T")});
        set().exec(QStringLiteral("DELETE FROM PrnFrmt"));
    }

    // The members stand in the order of the SELECT in rows(), which fills them by position; a
    // change to one needs the same change in the other.
    struct Row {
        QString frmtName;
        int frmtListId;
        int formListId;
        QString heading;
    };
    // The company's rows of a document and kind.
    QList<Row> rows(int docId, int kind)
    {
        // NewId holds the company and OldId the kind of format, 1 for graphics and 2 for text.
        // Returning a list rather than one row lets the tests notice a duplicate as well as a
        // missing row.
        QList<Row> out;
        QSqlQuery q = set().exec(QStringLiteral("SELECT FrmtName, FrmtListId, FormListId, RptHdng FROM PrnFrmt "
                                                "WHERE NewId = ? AND OldId = ? AND DocId = ?"),
                                 {st().gintNewId, kind, docId});
        while (q.next())
            out << Row{q.value(0).toString(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString()};
        return out;
    }

    // Finds the item by its exact name, jumps to the top with Home and steps down until that item
    // is current. With the fixture's rows, Zeta Bill is reached after one Down. The ASSERT leaves
    // only this helper, not the calling test, but it keeps the loop from running without a target.
    static void chooseDocument(frmPrntFrmt& w, const QString& name)
    {
        const QList<QListWidgetItem*> items = w.lstPrnt->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        w.lstPrnt->setFocus();
        QTest::keyClick(w.lstPrnt, Qt::Key_Home);
        while (w.lstPrnt->currentItem() != items[0])
            QTest::keyClick(w.lstPrnt, Qt::Key_Down);
    }

    // Picks the entry of the box by keys, as the user does.
    static void chooseEntry(QComboBox* cbo, const QString& text)
    {
        // findText gives -1 for a missing entry; the check stops here, because the loops below
        // need an index that exists.
        const int target = cbo->findText(text);
        ASSERT_GE(target, 0) << text.toStdString();
        cbo->setFocus();
        // A box without a selection stands at -1, so one Down brings it onto an entry before the
        // steps towards the target begin.
        if (cbo->currentIndex() < 0)
            QTest::keyClick(cbo, Qt::Key_Down);
        while (cbo->currentIndex() < target)
            QTest::keyClick(cbo, Qt::Key_Down);
        while (cbo->currentIndex() > target)
            QTest::keyClick(cbo, Qt::Key_Up);
    }
};

TEST_P(PrintFormatChoice, ListsDocumentsByNameAndShowsTheFirst)
{
    // The constructor already loads the list and selects the first row, so no key is pressed
    // before the checks.
    frmPrntFrmt w(st());
    ASSERT_EQ(w.lstPrnt->count(), 2);
    EXPECT_EQ(w.lstPrnt->item(0)->text(), QStringLiteral("Alpha Voucher"));
    EXPECT_EQ(w.lstPrnt->item(1)->text(), QStringLiteral("Zeta Bill"));
    EXPECT_EQ(w.lstPrnt->currentRow(), 0);
    EXPECT_EQ(w.cboPrnt->count(), 0);
    ASSERT_EQ(w.cboText->count(), 1);
    EXPECT_EQ(w.cboText->itemText(0), QStringLiteral("Alpha text"));
    // Nothing is saved for this document yet, so the text format is offered but not chosen, even
    // though it is the only one.
    EXPECT_EQ(w.cboText->currentIndex(), -1);
    EXPECT_TRUE(w.txtPrnt->isReadOnly());
    EXPECT_TRUE(rec.boxes.empty());
}

TEST_P(PrintFormatChoice, NoDocumentsSaySo)
{
    // SetUp has already inserted the documents, so they are removed again before the window opens
    // and reads them.
    datSet().exec(QStringLiteral("DELETE FROM FormList"));
    frmPrntFrmt w(st());
    EXPECT_EQ(w.lstPrnt->count(), 0);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Sorry no records"));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Print Format"));
    // Drops the message from opening the window, so that the list checked below holds only what
    // the save attempt shows.
    rec.clear();
    EXPECT_FALSE(w.CmdSave_Click());
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Select one item form list ")});
}

TEST_P(PrintFormatChoice, SavesBothFormatsAndShowsThemAgain)
{
    {
        // The window lives in its own block and is destroyed before the rows are read, so the
        // checks below can rest on nothing but the database.
        frmPrntFrmt w(st());
        chooseDocument(w, QStringLiteral("Zeta Bill"));
        ASSERT_EQ(w.cboPrnt->count(), 2);
        chooseEntry(w.cboPrnt, QStringLiteral("Zeta graphics B"));
        EXPECT_EQ(w.txtPrnt->text(), QStringLiteral("Second layout"));
        EXPECT_EQ(w.lblFile->text(), QStringLiteral("ZetaB.rpt"));
        chooseEntry(w.cboText, QStringLiteral("Zeta text 8x6"));
        w.txtNewName->setFocus();
        // The text is longer than the 30 characters that are kept. The cut falls after "past", and
        // the blank at position 30 stays: "A heading that runs well past ".
        QTest::keyClicks(w.txtNewName, QStringLiteral("A heading that runs well past thirty"));
        QTest::mouseClick(w.CmdSave, Qt::LeftButton);
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Record saved")});
        // Saved again: the same two rows.
        EXPECT_TRUE(w.CmdSave_Click());
    }
    const QList<Row> g = rows(500, 1);
    ASSERT_EQ(g.size(), 1);
    EXPECT_EQ(g[0].frmtName, QStringLiteral("ZetaB.rpt"));
    EXPECT_EQ(g[0].frmtListId, 2);
    EXPECT_EQ(g[0].formListId, 1);
    EXPECT_EQ(g[0].heading, QStringLiteral("A heading that runs well past "));
    const QList<Row> t = rows(500, 2);
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].frmtName, QStringLiteral("8"));
    EXPECT_EQ(t[0].frmtListId, 3);
    // Reads the choice through the function for looking up a document's format, with the same kind
    // number 2, so the saved row is also proved readable outside the window.
    EXPECT_EQ(MdlMisc::GetPrnFrmt(st(), 500, 2).FrmtName, QStringLiteral("8"));
    // Saving a choice must leave the list of formats itself alone, so the name of the chosen
    // format is still the one from SetUp.
    EXPECT_EQ(datSet().value(QStringLiteral("SELECT FrmtUsrName FROM FrmtList WHERE FrmtListId = 2")).toString(),
              QStringLiteral("Zeta graphics B"));

    // A fresh window has to restore the saved choice, heading, description and file name from the
    // database when the document is selected.
    frmPrntFrmt again(st());
    chooseDocument(again, QStringLiteral("Zeta Bill"));
    EXPECT_EQ(again.cboPrnt->currentText(), QStringLiteral("Zeta graphics B"));
    EXPECT_EQ(again.txtNewName->text(), QStringLiteral("A heading that runs well past "));
    EXPECT_EQ(again.txtPrnt->text(), QStringLiteral("Second layout"));
    EXPECT_EQ(again.lblFile->text(), QStringLiteral("ZetaB.rpt"));
    EXPECT_EQ(again.cboText->currentText(), QStringLiteral("Zeta text 8x6"));
}

TEST_P(PrintFormatChoice, WithoutGraphicsFormatsOnlyTheTextRowIsWritten)
{
    frmPrntFrmt w(st());  // Alpha Voucher: no graphics formats, no text chosen
    ASSERT_TRUE(w.CmdSave_Click());
    // With no graphics format to offer, no row of kind 1 is written, while the text row is written
    // even though nothing was chosen; its format name is then empty.
    EXPECT_TRUE(rows(501, 1).isEmpty());
    const QList<Row> t = rows(501, 2);
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t[0].frmtName, QString());
    EXPECT_EQ(MdlMisc::GetPrnFrmt(st(), 501, 2).FrmtName, QString());
}

TEST_P(PrintFormatChoice, ATypedNameThatIsNoEntryRenamesNothing)
{
    frmPrntFrmt w(st());
    chooseDocument(w, QStringLiteral("Zeta Bill"));
    chooseEntry(w.cboPrnt, QStringLiteral("Zeta graphics A"));
    // Selecting the text first makes the typed name replace the entry instead of being added to
    // it.
    w.cboPrnt->lineEdit()->selectAll();
    QTest::keyClicks(w.cboPrnt->lineEdit(), QStringLiteral("Renamed 'layout'"));
    w.txtNewName->setFocus();  // leaving the box
    ASSERT_TRUE(w.CmdSave_Click());
    const QList<Row> g = rows(500, 1);
    ASSERT_EQ(g.size(), 1);
    // The typed text matches no entry, so the row is saved with list id 0 and an empty name.
    // Neither the earlier choice, Zeta graphics A, nor the typed text is kept.
    EXPECT_EQ(g[0].frmtListId, 0);
    EXPECT_EQ(g[0].frmtName, QString());
    QSqlQuery q = datSet().exec(QStringLiteral("SELECT FrmtUsrName FROM FrmtList ORDER BY FrmtListId"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    // The names in FrmtList must be the four from SetUp: typing in the box is no way to rename a
    // format.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Zeta graphics A"), QStringLiteral("Zeta graphics B"),
                                  QStringLiteral("Zeta text 8x6"), QStringLiteral("Alpha text")}));
}

TEST_P(PrintFormatChoice, AnotherCompanysHeadingIsNotShown)
{
    // This row matches document and kind but belongs to the next company number, so only the NewId
    // condition can keep it out of the window.
    TestPrintFormat(st())
        .id(7)
        .newId(st().gintNewId + 1)
        .kind(1)
        .docId(500)
        .name("ZetaA.rpt")
        .listId(1)
        .formListId(1)
        .heading("Other heading")
        .insert();
    frmPrntFrmt w(st());
    chooseDocument(w, QStringLiteral("Zeta Bill"));
    EXPECT_EQ(w.cboPrnt->currentIndex(), -1);
    // Picking the very format the other company saved shows its description from FrmtList, but
    // must not bring in that company's heading.
    chooseEntry(w.cboPrnt, QStringLiteral("Zeta graphics A"));
    EXPECT_EQ(w.txtPrnt->text(), QStringLiteral("First layout"));
    EXPECT_EQ(w.txtNewName->text(), QString());
}

TEST_P(PrintFormatChoice, ASavedFormatNoLongerListedShowsNoSelection)
{
    // List id 99 is not among the formats 1 to 4 in FrmtList. The window then treats the document
    // as having no choice and leaves out the saved heading too.
    TestPrintFormat(st())
        .id(1)
        .kind(1)
        .docId(500)
        .name("Gone.rpt")
        .listId(99)
        .formListId(1)
        .heading("Old heading")
        .insert();
    frmPrntFrmt w(st());
    chooseDocument(w, QStringLiteral("Zeta Bill"));
    EXPECT_EQ(w.cboPrnt->currentIndex(), -1);
    EXPECT_EQ(w.txtNewName->text(), QString());
    EXPECT_EQ(w.txtPrnt->text(), QString());
}

// TEST_P bodies run only for an instantiated suite; this gives each test above one run per
// backend.
INSTANTIATE_BOTH_BACKENDS(PrintFormatChoice);

class PrintMargins : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (IsSkipped())
            return;
        // The margins sit behind a connection of their own, gcnFrmt. Starting from an empty table
        // is what lets a test expect FrmtId 1 for the first saved row.
        st().gcnFrmt->exec(QStringLiteral("DELETE FROM Frmt1"));
    }

    // Steps by keys to a position rather than a name. The index must lie within the list, since
    // the loops run until it is reached.
    static void chooseDocument(frmPrnFrmt& w, int index)
    {
        w.cmbDocName->setFocus();
        if (w.cmbDocName->currentIndex() < 0)
            QTest::keyClick(w.cmbDocName, Qt::Key_Down);
        while (w.cmbDocName->currentIndex() < index)
            QTest::keyClick(w.cmbDocName, Qt::Key_Down);
        while (w.cmbDocName->currentIndex() > index)
            QTest::keyClick(w.cmbDocName, Qt::Key_Up);
    }
};

TEST_P(PrintMargins, OffersTheDocumentsWithNoneChosen)
{
    frmPrnFrmt w(st());
    ASSERT_EQ(w.cmbDocName->count(), 30);
    EXPECT_EQ(w.cmbDocName->currentIndex(), -1);
    EXPECT_FALSE(w.CmdSave->isEnabled());
    // Captions are compared letter by letter, including odd spelling and the trailing blank at
    // entry 17.
    EXPECT_EQ(w.cmbDocName->itemText(0), QStringLiteral("Tarvel - Sales Invoice - Cash(Retail)"));
    EXPECT_EQ(w.cmbDocName->itemData(0).toInt(), 135);
    EXPECT_EQ(w.cmbDocName->itemText(17), QStringLiteral("Delivery Challan Standard "));
    EXPECT_EQ(w.cmbDocName->itemData(17).toInt(), 10);
    EXPECT_EQ(w.cmbDocName->itemText(29), QStringLiteral("Sales bill pharma Retail"));
    EXPECT_EQ(w.cmbDocName->itemData(29).toInt(), 210);
    // Entries 10 and 26 carry the same document id, 87, so a document cannot be told from its id
    // alone in this list.
    EXPECT_EQ(w.cmbDocName->itemData(10).toInt(), 87);
    EXPECT_EQ(w.cmbDocName->itemData(26).toInt(), 87);
    EXPECT_EQ(w.txtFrmtName->maxLength(), 10);
}

TEST_P(PrintMargins, SavesANewRowAndReadsItBack)
{
    {
        frmPrnFrmt w(st());
        chooseDocument(w, 3);  // Cash Deposit
        EXPECT_TRUE(w.CmdSave->isEnabled());
        EXPECT_EQ(w.txtFrmtName->text(), QString());
        QTest::keyClicks(w.txtFrmtName, QStringLiteral("CashDep"));
        // The letter and the point are refused while typing, so "3a.5" leaves "35", a whole
        // number.
        QTest::keyClicks(w.txtTop, QStringLiteral("3a.5"));
        EXPECT_EQ(w.txtTop->text(), QStringLiteral("35"));
        QTest::mouseClick(w.CmdSave, Qt::LeftButton);
        ASSERT_EQ(rec.boxes.size(), 1u);
        EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Print Format Setting for selected doument saved."));
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Validation Message"));
    }
    const PrintFormatSettings::Margins m = PrintFormatSettings::ReadMargins(*st().gcnFrmt, 62);
    ASSERT_TRUE(m.found);
    EXPECT_EQ(m.frmtName, QStringLiteral("CashDep"));
    EXPECT_EQ(m.top, 35);
    // The bottom margin was never typed in; it is stored as 0 and comes back as "0" in the
    // reopened window.
    EXPECT_EQ(m.bottom, 0);
    EXPECT_EQ(st().gcnFrmt->value(QStringLiteral("SELECT FrmtId FROM Frmt1 WHERE DocId = 62")).toInt(), 1);

    frmPrnFrmt again(st());
    chooseDocument(again, 3);
    EXPECT_EQ(again.txtFrmtName->text(), QStringLiteral("CashDep"));
    EXPECT_EQ(again.txtTop->text(), QStringLiteral("35"));
    EXPECT_EQ(again.txtBottom->text(), QStringLiteral("0"));
}

TEST_P(PrintMargins, TheTwoEntriesOfOneKindShareTheirRow)
{
    frmPrnFrmt w(st());
    chooseDocument(w, 10);
    QTest::keyClicks(w.txtFrmtName, QStringLiteral("PrdNos"));
    QTest::keyClicks(w.txtTop, QStringLiteral("2"));
    QTest::keyClicks(w.txtBottom, QStringLiteral("4"));
    ASSERT_TRUE(w.CmdSave_Click());
    // The second entry with id 87 must show what was just saved under the first.
    chooseDocument(w, 26);
    EXPECT_EQ(w.txtFrmtName->text(), QStringLiteral("PrdNos"));
    EXPECT_EQ(w.txtBottom->text(), QStringLiteral("4"));
    // Without clearing, the typed 6 would join the 4 already there.
    w.txtBottom->clear();
    QTest::keyClicks(w.txtBottom, QStringLiteral("6"));
    ASSERT_TRUE(w.CmdSave_Click());
    EXPECT_EQ(st().gcnFrmt->value(QStringLiteral("SELECT count(*) FROM Frmt1 WHERE DocId = 87")).toInt(), 1);
    EXPECT_EQ(PrintFormatSettings::ReadMargins(*st().gcnFrmt, 87).bottom, 6);
}

TEST_P(PrintMargins, AFormatNameIsRequired)
{
    frmPrnFrmt w(st());
    chooseDocument(w, 0);
    QTest::keyClicks(w.txtTop, QStringLiteral("2"));
    // A margin alone is not enough: the save is refused and no row for id 135, the first entry, is
    // written.
    EXPECT_FALSE(w.CmdSave_Click());
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].text, QStringLiteral("Enter format name."));
    EXPECT_EQ(rec.boxes[0].title, QStringLiteral("validation Message"));
    EXPECT_FALSE(PrintFormatSettings::ReadMargins(*st().gcnFrmt, 135).found);
}

TEST_P(PrintMargins, NoDocumentChosenDisablesSave)
{
    frmPrnFrmt w(st());
    chooseDocument(w, 4);
    EXPECT_TRUE(w.CmdSave->isEnabled());
    // Set from code, because the arrow keys move between entries and do not lead back to no
    // selection.
    w.cmbDocName->setCurrentIndex(-1);
    EXPECT_FALSE(w.CmdSave->isEnabled());
    EXPECT_EQ(w.txtFrmtName->text(), QString());
}

INSTANTIATE_BOTH_BACKENDS(PrintMargins);

}  // namespace
