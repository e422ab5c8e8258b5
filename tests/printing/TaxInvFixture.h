// The documents, masters, print settings and printer of the tax-invoice
// family's tests: a company with a party, four products in their part lists,
// a unit and a user; the print folder and the printer device are temporary.
#pragma once

#include "core/MdlMisc.h"
#include "printing/PrintRequest.h"
#include "printing/PrintFormatSettings.h"
#include "printing/TextPrintFile.h"
#include "printing/layouts/TextLayouts.h"
#include "support/TestRows.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace TaxInvTest {

// The one account masters() creates, and the party of a bill unless a test names another.
inline constexpr long long kParty = 501;
// Used as the account of receipts and as an Act1Id; masters() adds no account row for it.
inline constexpr long long kCash = 502;
// Must stay without an account row, as it stands for a party that cannot be found.
inline constexpr long long kNoSuchParty = 999;
// Margins are saved per document id, so a test can set up one of these two and leave the other
// without.
inline constexpr int kWholesale = 93;
inline constexpr int kRetail = 210;
// Every bill carries this date. The order, challan and LR dates in insert() lie one to three days
// before it.
inline const QDate kBillDate(2026, 5, 12);

// One document line.
struct Line {
    // Filled by position in braces, so the order of the fields matters. Nothing here is
    // calculated: discVal and taxVal go into the database as given and have to fit quantity and
    // rate by themselves.
    long long prdId;
    double qty, free, rate, discRate, discVal;
    QString taxClass;  // PrdExt5
    double taxRate, taxVal;
    // Expiry is plain text, so a full date and a form such as 06/27 can both be stored.
    QString batch, expiry;
};

// The first five fields are given by position; the rest have defaults and are set by name where a
// test needs them. New fields belong at the end, or the braced bills would shift.
struct Bill {
    long long spId;
    int docId;
    long long party;  // CNTId and Act1Id
    int userId;
    QList<Line> lines;
    double discVal = 0, addOthVal = 0, roundUp = 0, lessOthVal = 0;
    QString remark = QStringLiteral("Deliver before noon");
    long long act1Id = 0;  // Act1Id when it is not the party
    QString terms = QStringLiteral("Door delivery");
};

// Prepares a company, its masters and a printer whose output ends up in temporary folders. A test
// saves margins(), adds a document with insert(), prints it with run(), then reads the print file
// and the device. Programs the printing starts are noted in calls and not really run.
class TaxInvFixture : public CompanyTest {
protected:
    PrintRequest printReq;  // the document the test prints
    void SetUp() override
    {
        CompanyTest::SetUp();
        // If the base has skipped the test there may be no databases to work on, and its skip does
        // not leave this function by itself.
        if (IsSkipped())
            return;
        ASSERT_TRUE(printFolder.isValid());
        // These tests set the print settings they need; the factory ones go.
        set().execute(QStringLiteral("DELETE FROM PrnFrmt"));
        st().gcnFrmt->execute(QStringLiteral("DELETE FROM Frmt1"));
        ASSERT_TRUE(devices.isValid());
        AppState& s = st();
        s.gstrCompName = QStringLiteral("Shree Medico Distributors");
        s.gstrCompAdd1 = QStringLiteral("14 Station Road");
        s.gstrCompAdd2 = QStringLiteral("Near Bus Stand");
        s.gstrCompCity = QStringLiteral("Nashik");
        s.gstrCompPin = QStringLiteral("422001");
        s.gstrCompState = QStringLiteral("Maharashtra");
        s.gstrCompPhone = QStringLiteral("0253-2571234");
        s.gstrSSTNo = QStringLiteral("27150123456V");
        s.gstrCSTNo = QStringLiteral("27150123456C");
        s.gstrECCNo = QStringLiteral("NSK/20B/1234");
        s.gstrROAdd1 = QStringLiteral("Regd. Off.: 2 Market Yard");
        s.gstrROAdd2 = QStringLiteral("Nashik 422003");
        TestPrinter(s).name(QStringLiteral("LPT1")).folder(printFolder.path()).insert();
        // Sends LPT1, in either case and with blanks around it, to a file in the temporary folder.
        // Another port gets an empty path.
        TextPrintFile::setDeviceMap([this](const QString& port) {
            return port.trimmed().toUpper() == QStringLiteral("LPT1") ? device() : QString();
        });
        // Notes the command line, with its arguments joined by bars, and reports success with 0.
        // The runner it replaces is kept for TearDown().
        previousRunner = TextPrintFile::setRunner([this](const QString& program, const QStringList& args) {
            calls.append(program + QLatin1Char(' ') + args.join(QLatin1Char('|')));
            return 0;
        });
        masters();
    }
    void TearDown() override
    {
        // The runner and the device map hold a pointer to this fixture, so they must be gone
        // before it is destroyed.
        TextPrintFile::setRunner(previousRunner);
        TextPrintFile::setDeviceMap({});
        // SetUp() does not set a lister; this removes one that a test has put in.
        MdlMisc::SetPrinterLister({});
        CompanyTest::TearDown();
    }

    QString device() const { return QDir(devices.path()).filePath(QStringLiteral("lp0")); }
    QString printFile(const QString& name = QStringLiteral("TaxInv.txt")) const
    {
        return QDir(printFolder.path()).filePath(name);
    }
    static QString read(const QString& path)
    {
        // Latin-1 turns each byte into one character, so printer control codes survive and column
        // positions can be counted. Opened without text mode, the file keeps its CR LF. A file
        // that cannot be opened gives "no file", which cannot pass for an empty print.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QStringLiteral("no file");
    }

    void masters()
    {
        const int co = st().gintNewId;
        TestAccount(st()).id(kParty).name(QStringLiteral("Kalpana Medical and General Stores")).grpId(1).insert();
        TestAccountDetail(st())
            .actId(kParty)
            .add1(QStringLiteral("Shop 3, Ganesh Plaza"))
            .add2(QStringLiteral("College Road"))
            .city(QStringLiteral("Nashik"))
            .pin(QStringLiteral("422005"))
            .insert();
        TestUnit(st()).id(7).name(QStringLiteral("Strip")).shortName(QStringLiteral("St")).insert();
        const QStringList names{QStringLiteral("Paracetamol 500 mg Tablets IP"), QStringLiteral("Amoxycillin 250"),
                                QStringLiteral("Cough Syrup"), QStringLiteral("Vitamin C")};
        // Entry i of each name part belongs to product i, so one number links them all: product 2
        // has "10x10 Tab" as its second part. Part 3 is left out, and the maker in part 4
        // alternates between odd and even products.
        for (int i = 1; i <= names.size(); ++i) {
            TestProductName(mst(), 1).id(i).newId(co).name(names[i - 1]).insert();
            TestProductName(mst(), 2).id(i).newId(co).name(QStringLiteral("10x%1 Tab").arg(i * 5)).insert();
            TestProductName(mst(), 4)
                .id(i)
                .newId(co)
                .name(i % 2 ? QStringLiteral("Cipla Pharmaceuticals") : QStringLiteral("Sun Pharma"))
                .insert();
            TestProduct(st())
                .id(i)
                .name(names[i - 1])
                .set(QStringLiteral("PrdId1"), i)
                .set(QStringLiteral("PrdId2"), i)
                .set(QStringLiteral("PrdId4"), i)
                .unit1(7)
                .insert();
        }
        // Bills with userId 3 find this name; -1 has no user row here.
        datSecUser(3, QStringLiteral("Asha"));
    }
    void datSecUser(int id, const QString& name)
    {
        // Clears the id first, so a user already stored under it does not clash with the insert.
        st().gcnSec->execute(QStringLiteral("DELETE FROM UserMst WHERE UserId = ?"), {id});
        TestUser(st()).id(id).name(name).insert();
    }

    // Saved under the same name whichever layout prints, so the margins of a test depend on the
    // document id alone. Without this call a document has none.
    void margins(int docId, int top, int bottom)
    {
        PrintFormatSettings::SaveMargins(*st().gcnFrmt, docId, QStringLiteral("TaxInv"), top, bottom);
    }

    void insert(const Bill& b)
    {
        // Act1Id falls back to the party when the bill's act1Id is 0, while CNTId is always the
        // party. The number is the id plus 100, so bill 21 becomes WS/121.
        TestBill(st())
            .id(b.spId)
            .sttsId(QStringLiteral("1"))
            .docId(b.docId)
            .pref(QStringLiteral("WS/"))
            .no(b.spId + 100)
            .date(kBillDate)
            .act1Id(b.act1Id ? b.act1Id : b.party)
            .cntId(b.party)
            .dueDays(QStringLiteral("30"))
            .set(QStringLiteral("PONo"), QStringLiteral("PO-77"))
            .set(QStringLiteral("PODate"), QDate(2026, 5, 10))
            .set(QStringLiteral("DispThrough"), QStringLiteral("Shree Transport"))
            .set(QStringLiteral("Destination"), QStringLiteral("3 cases"))
            .set(QStringLiteral("TermsDelevary"), b.terms)
            .set(QStringLiteral("DiscVal"), b.discVal)
            .set(QStringLiteral("AddOthVal"), b.addOthVal)
            .set(QStringLiteral("LessOthVal"), b.lessOthVal)
            .set(QStringLiteral("RoundUp"), b.roundUp)
            .set(QStringLiteral("DocRmk"), b.remark)
            .set(QStringLiteral("LRNo"), QStringLiteral("LR-5521"))
            .set(QStringLiteral("DcNo"), QStringLiteral("DC-88"))
            .set(QStringLiteral("DcDate"), QDate(2026, 5, 9))
            .set(QStringLiteral("LRDate"), QDate(2026, 5, 11))
            .set(QStringLiteral("UserId"), b.userId)
            .insert();
        // Serial numbers start at 1 and follow the order of the list.
        int srNo = 0;
        for (const Line& l : b.lines) {
            ++srNo;
            TestBillLine(this->st())
                .id(b.spId * 1000 + srNo)
                .spId(b.spId)
                .srNo(srNo)
                .prdId(l.prdId)
                .unitId(7)
                .qty(l.qty)
                .qty1(l.free)
                .rate(l.rate)
                .disc1Rate(l.discRate)
                .disc1Val(l.discVal)
                .taxRate(l.taxRate)
                .taxPerUnit(l.taxVal)
                .batchNo(l.batch)
                .expiry(l.expiry)
                .set(QStringLiteral("PrdExt5"), l.taxClass)
                .insert();
        }
    }

    // Opening balance, the bill's posting and a receipt voucher of the party.
    void vouchers(double opening, double billAmount, double received, const QDate& receivedOn)
    {
        // The local yr hides the method of that name, which is why the calls below need
        // this->yr().
        const int co = st().gintNewId, yr = st().gintOldId;
        TestOpeningBalance(this->yr())
            .id(1)
            .newId(co)
            .oldId(yr)
            .sttsId(QStringLiteral("1"))
            .actId(kParty)
            .amount(opening)
            .insert();
        const auto header = [&](long long id, const QString& docId, const QDate& date, long long actId,
                                const QString& effect, double amount) {
            TestVoucher(this->yr())
                .id(id)
                .docId(docId)
                .newId(co)
                .oldId(yr)
                .sttsId(QStringLiteral("1"))
                .date(date)
                .actId(actId)
                .effect(effect)
                .amount(amount)
                .insert();
        };
        // The bill's posting has the party in the header itself and needs no line.
        header(1, QStringLiteral("7"), kBillDate, kParty, QStringLiteral("1"), billAmount);
        // In a receipt the header holds the other account; the party stands only in the line
        // below, with the opposite effect and the same amount. The line finds its header through
        // file1Id.
        header(2, QStringLiteral("67"), receivedOn, kCash, QStringLiteral("1"), received);
        TestVoucherLine(this->yr())
            .id(1)
            .file1Id(2)
            .actId(kParty)
            .effect(QStringLiteral("2"))
            .amount(received)
            .insert();
        // A later receipt, after the bill's date, is not the last payment.
        header(3, QStringLiteral("67"), kBillDate.addDays(5), kCash, QStringLiteral("1"), 99);
        TestVoucherLine(this->yr()).id(2).file1Id(3).actId(kParty).effect(QStringLiteral("2")).amount(99).insert();
    }

    // Prints through the layout table, as the print dialogs do.
    void run(const char* module, int code, int docId, long long spId)
    {
        // The table must be filled before Run can find a layout by module and code.
        TextLayouts::RegisterAll();
        // Only these two fields are set here; whatever else a test has put into printReq stays as
        // it was.
        printReq.docId = docId;
        printReq.spId = spId;
        // A failed assertion returns from run() only. The test itself goes on, and its checks of
        // the file then fail too.
        ASSERT_TRUE(TextLayouts::Run(st(), printReq, QLatin1String(module), code)) << module;
    }

    // Each test gets a fixture object of its own, so both folders start empty and are removed with
    // it.
    QTemporaryDir printFolder;
    QTemporaryDir devices;
    TextPrintFile::Runner previousRunner;
    // One entry for each program the printing wanted to start; a test that prints several times
    // clears it in between.
    QStringList calls;
};

inline const QString kVat(QStringLiteral("1"));

// A line without free quantity or discount. The tax is for the whole line and is not rounded:
// quantity 1 at rate 17 with 12.5% gives 2.125. The batch is named after the product, so product 2
// has B2.
inline Line vat(long long prd, double qty, double rate, double taxRate)
{
    return {prd,
            qty,
            0,
            rate,
            0,
            0,
            kVat,
            taxRate,
            qty * rate * taxRate / 100,
            QStringLiteral("B%1").arg(prd),
            QStringLiteral("2027-06-30")};
}

}  // namespace TaxInvTest
