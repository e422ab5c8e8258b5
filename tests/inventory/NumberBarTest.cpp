// The number bar and the command bar that the quotation and transfer windows
// take from the document frame, driven alike in both: a new number asks,
// the series is walked by PageUp and the arrows, a number typed shows its
// document, which is printed, edited, saved and printed, and deleted.
#include "TransferFixture.h"

#include "core/KVChkRgt.h"
#include "inventory/ui/FrmGdn191.h"
#include "inventory/ui/InventoryWindows.h"
#include "counter/QuotationDoc.h"
#include "sales/SalesTestWindows.h"
#include "counter/ui/frmQuotation.h"
#include "support/MenuWindow.h"
#include "support/WindowKeys.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class NumberBarTest : public TransferFixture {
protected:
    struct Kind {
        const char* name;
        const char* menu;
        const char* caption;
        int docId;
        const char* prefix;
        const char* addNewMsg;
    };

    std::unique_ptr<TradeDocWindow> open(const Kind& k)
    {
        WindowRegistry::clear();
        SalesTestWindows::registerAll();
        InventoryWindows::registerAll();
        return openFromMenu<TradeDocWindow>(st(), k.menu, k.caption);
    }

    // Numbers 1 and 2 of the kind, saved; the id of each.
    QList<long long> saveTwo(const Kind& k)
    {
        QList<long long> ids;
        for (const char* no : {"1", "2"}) {
            if (k.docId == QuotationDoc::Kind) {
                QuotationDoc::Quotation q;
                q.docPref = QString::fromLatin1(k.prefix);
                q.docNo = QString::fromLatin1(no);
                q.docDate = QDate(2026, 5, 12);
                q.partyId = rama;
                QuotationDoc::Line l;
                l.prdId = 101;
                l.qty = 10;
                l.unitId = 2;
                l.rate = 12.5;
                l.amount = 125;
                q.lines = {l};
                EXPECT_TRUE(QuotationDoc::Save(st(), q).saved());
                ids << q.spId;
            } else {
                TransferSave::Input in = transfer({{}});
                in.header.docNo = QString::fromLatin1(no);
                saveXfer(in);
                ids << TransferDoc::FindIssue(st(), QString::fromLatin1(k.prefix),
                                              QString::fromLatin1(no).toLongLong());
            }
        }
        return ids;
    }

    static void setPrint(TradeDocWindow& w, std::function<void(const PrintRequest&)> f)
    {
        if (auto* q = qobject_cast<frmQuotation*>(&w))
            q->printDialog = std::move(f);
        else if (auto* t = qobject_cast<FrmGdn191*>(&w))
            t->printDialog = std::move(f);
    }

    QString boxes() const { return rec.texts().join(QLatin1Char('|')); }
};

TEST_P(NumberBarTest, TheFramesNumberBarAndCommandsWorkAlikeInBothWindows)
{
    const Kind kinds[] = {
        {"quotation", "mnuQtn1", "&Quotation Entry", 77, "Q", "Do you want to add new Quotation?"},
        {"transfer", "mnuGdnTrn1", "&Inter Godown Transfer", 191, "GT", "Do you want to add new Stock Transfer?"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const QList<long long> ids = saveTwo(k);
        ASSERT_EQ(ids.size(), 2);
        auto w = open(k);
        ASSERT_TRUE(w);
        rec.clear();
        EXPECT_FALSE(w->CmdSave->isEnabled());
        EXPECT_FALSE(w->CmdEdit->isEnabled());
        EXPECT_FALSE(w->Fg->isEnabled());
        // The number bar as the frame makes it.
        EXPECT_EQ(w->cmdUp->text(), QStringLiteral("\u25B2"));
        EXPECT_EQ(w->cmdDown->text(), QStringLiteral("\u25BC"));
        EXPECT_EQ(w->TxtDocPrefix->maxLength(), 20);

        // A free number asks, and Yes starts the document.
        WindowKeys::type(*w, w->TxtDocPrefix, QString::fromLatin1(k.prefix));
        EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("3"));
        rec.answers = {Msg::Yes};
        WindowKeys::type(*w, w->TxtDocNo, QStringLiteral("3"));
        ASSERT_EQ(rec.boxes.size(), 1u) << boxes().toStdString();
        EXPECT_EQ(rec.boxes[0].text, QString::fromLatin1(k.addNewMsg));
        EXPECT_EQ(rec.boxes[0].title, QStringLiteral("Question"));
        EXPECT_TRUE(w->CmdSave->isEnabled());
        EXPECT_FALSE(w->TxtDocNo->isEnabled());
        rec.clear();
        pressAlt(w.get(), Qt::Key_C);
        EXPECT_FALSE(w->CmdSave->isEnabled());
        EXPECT_TRUE(w->TxtDocNo->isEnabled());

        // PageUp in the prefix opens the series on its first; the up arrow walks to its last.
        w->TxtDocNo->clear();
        w->TxtDocPrefix->setFocus();
        WindowKeys::press(Qt::Key_PageUp);
        EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
        EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("1"));
        w->cmdUp->click();
        EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
        w->cmdUp->click();
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Last Bill of the series")});
        EXPECT_EQ(w->TxtDocNo->text(), QStringLiteral("2"));
        rec.clear();

        // A number typed shows its document, which prints with its kind and id.
        WindowKeys::type(*w, w->TxtDocNo, QStringLiteral("1"));
        EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
        EXPECT_TRUE(w->CmdEdit->isEnabled());
        EXPECT_TRUE(w->CmdDelete->isEnabled());
        int printed = 0;
        setPrint(*w, [&](const PrintRequest& r) {
            ++printed;
            EXPECT_EQ(r.docId, k.docId);
            EXPECT_EQ(r.spId, ids[0]);
        });
        pressAlt(w.get(), Qt::Key_P);
        EXPECT_EQ(printed, 1);
        EXPECT_TRUE(w->CmdEdit->isEnabled());

        // Edited with the password; Save & Print saves it as it stands and prints it.
        KVChkRgt::SetEditPassword(st(), QStringLiteral("pass"));
        const auto previous =
            KVChkRgt::SetEditPasswordPrompt([]() -> std::optional<QString> { return QStringLiteral("pass"); });
        pressAlt(w.get(), Qt::Key_E);
        EXPECT_TRUE(w->CmdSave->isEnabled());
        pressAlt(w.get(), Qt::Key_A);
        EXPECT_TRUE(rec.boxes.empty()) << boxes().toStdString();
        EXPECT_EQ(printed, 2);
        EXPECT_FALSE(w->CmdSave->isEnabled());

        // Deleted after the password and the question.
        WindowKeys::type(*w, w->TxtDocNo, QStringLiteral("1"));
        rec.answers = {Msg::Yes};
        pressAlt(w.get(), Qt::Key_D);
        KVChkRgt::SetEditPasswordPrompt(previous);
        EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Are you sure to delete the bill?")});
        EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SP WHERE SPId = ?"), {ids[0]}).toLongLong(), 0);
        EXPECT_EQ(yr().value(QStringLiteral("SELECT count(*) FROM SP WHERE SPId = ?"), {ids[1]}).toLongLong(), 1);
        EXPECT_FALSE(w->CmdDelete->isEnabled());
        rec.clear();
    }
}

INSTANTIATE_BOTH_BACKENDS(NumberBarTest);

}  // namespace
