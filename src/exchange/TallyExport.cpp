/*
 * Builds the Tally import documents as XML and puts them on disk through QSaveFile. The full run
 * opens the file first and streams one TallyXml into it: envelope head, ledgers, units, stock
 * groups, voucher types, then the ticked vouchers and the envelope foot. Names and accounts are
 * read once and handed to the writers that need them, so the order of the calls matters. The
 * smaller account-master export builds its document in memory and saves it in one go.
 */
#include "exchange/TallyExport.h"

#include "exchange/TallyBills.h"
#include "exchange/TallyInventory.h"
#include "exchange/TallyMasters.h"
#include "exchange/TallyVouchers.h"

#include <QDir>
#include <QSaveFile>
#include <stdexcept>

namespace TallyExport {

namespace {

// Takes the file by reference because errorString must be read while the QSaveFile still exists.
// The throw then unwinds the caller, and the destructor of an uncommitted QSaveFile discards the
// temporary file.
[[noreturn]] void refused(const QString& path, const QSaveFile& f)
{
    throw std::runtime_error(QStringLiteral("The file %1 could not be written: %2")
                                 .arg(QDir::toNativeSeparators(path), f.errorString())
                                 .toStdString());
}

void save(const QString& path, const TallyXml& x)
{
    QSaveFile f(path);
    const QByteArray bytes = x.bytes();
    // The tests run left to right and stop at the first failure. A short write counts as a failure
    // too, so commit is reached only with all the bytes handed over.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        refused(path, f);
}

}  // namespace

// Leaves ENVELOPE, BODY, IMPORTDATA and REQUESTDATA open; Footer must follow once the last message
// is written.
void Header(TallyXml& x, const QString& company)
{
    x.line(0, QStringLiteral("<ENVELOPE>"));
    x.line(2, QStringLiteral("<HEADER>"));
    x.line(4, QStringLiteral("<TALLYREQUEST>Import Data</TALLYREQUEST>"));
    x.line(2, QStringLiteral("</HEADER>"));
    x.line(2, QStringLiteral("<BODY>"));
    x.line(4, QStringLiteral("<IMPORTDATA>"));
    x.line(6, QStringLiteral("<REQUESTDESC>"));
    x.line(6, QStringLiteral("<REPORTNAME>All Masters</REPORTNAME>"));
    x.line(6, QStringLiteral("<STATICVARIABLES>"));
    x.line(8, QStringLiteral("<SVCURRENTCOMPANY>%1</SVCURRENTCOMPANY>").arg(TallyXml::text(company)));
    x.line(6, QStringLiteral("</STATICVARIABLES>"));
    x.line(6, QStringLiteral("</REQUESTDESC>"));
    x.line(6, QStringLiteral("<REQUESTDATA>"));
}

void Footer(TallyXml& x)
{
    x.line(6, QStringLiteral("</REQUESTDATA>"));
    x.line(4, QStringLiteral("</IMPORTDATA>"));
    x.line(2, QStringLiteral("</BODY>"));
    x.line(0, QStringLiteral("</ENVELOPE>"));
}

void Currency(TallyXml& x)
{
    x.openMessage();
    for (int i = 0; i < 2; ++i) {
        x.line(6, QStringLiteral("<CURRENCY NAME=\"R\" RESERVEDNAME=\"\">"));
        // The last string closes the CURRENCY element opened above, so a new tag has to go before
        // it.
        for (const char* l :
             {"<GUID></GUID>", "<MAILINGNAME>INR</MAILINGNAME>", "<ORIGINALNAME>?</ORIGINALNAME>",
              "<EXPANDEDSYMBOL>INR</EXPANDEDSYMBOL>", "<DECIMALSYMBOL>paise</DECIMALSYMBOL>",
              "<ISUPDATINGTARGETID>No</ISUPDATINGTARGETID>", "<ASORIGINAL>Yes</ASORIGINAL>", "<ISSUFFIX>No</ISSUFFIX>",
              "<HASSPACE>Yes</HASSPACE>", "<INMILLIONS>No</INMILLIONS>", "<ALTERID> 321</ALTERID>",
              "<DECIMALPLACES> 2</DECIMALPLACES>", "<DECIMALPLACESFORPRINTING> 2</DECIMALPLACESFORPRINTING>",
              "<DAILYSTDRATES.LIST>      </DAILYSTDRATES.LIST>",
              "<DAILYBUYINGRATES.LIST>      </DAILYBUYINGRATES.LIST>",
              "<DAILYSELLINGRATES.LIST>      </DAILYSELLINGRATES.LIST>", "</CURRENCY>"})
            x.line(6, QString::fromLatin1(l));
    }
    x.closeMessage();
}

QStringList Run(AppState& st, const Choice& c, const QString& folder, const Progress& p)
{
    const auto status = [&p](const char* text) { p.say(QString::fromLatin1(text)); };
    // The file is written as it is made; it takes the place of the old one
    // only when whole.
    const QString path = QDir(folder).filePath(FileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        refused(path, file);
    TallyXml x;
    // The stream is attached before the first line is written, so the whole document goes the same
    // way.
    x.streamTo(&file);
    Header(x, st.gstrCompName);
    // The masters go on every run: the vouchers name them.
    status("Account Master...");
    const TallyMasters::LedgerNames names = TallyMasters::ReadLedgerNames(st);
    TallyMasters::AccountGroups(st, x, names, p);
    TallyMasters::GstLedgers(x, st.gdtFrDate, TallyXml::text(st.gstrCompName), TallyMasters::BookLedgersMissing(names));
    // The same names serve the units, the stock items and the bills, so a bill line can refer to
    // an item by the name its master has.
    const TallyInventory::Names items = TallyInventory::ReadNames(st);
    TallyInventory::Units(st, x, items, p);
    TallyInventory::StockGroups(st, x, items, p);
    status("Voucher Types...");
    TallyInventory::VoucherTypes(x);
    const QHash<long long, TallyVouchers::Account> accounts = TallyVouchers::Accounts(st);
    if (c.retailSales || c.wholesaleSales || c.purchases) {
        // The list fixes the order of the kinds. With only purchases ticked, the first two pairs
        // are passed over and Write runs once, with 92.
        for (const auto& [ticked, kind] : {std::pair{c.retailSales, 210}, {c.wholesaleSales, 93}, {c.purchases, 92}})
            if (ticked)
                TallyBills::Write(st, x, kind, c.from, c.to, accounts, items, p);
    }
    // Receipts come before payments: the false pass tests c.receipts, the true pass c.payments.
    for (const bool payments : {false, true})
        if (payments ? c.payments : c.receipts)
            TallyVouchers::Write(st, x, payments, c.from, c.to, accounts, p);
    Footer(x);
    // The flush has to come before the commit, which closes the file. If the flush fails, commit
    // is not called and the old export stays.
    if (!x.flush() || !file.commit())
        refused(path, file);
    status("Completed Exporting.");
    return names.notes + items.notes;
}

void AccountMasters(AppState& st, const QString& folder)
{
    TallyXml x;
    Header(x, st.gstrCompName);
    TallyMasters::AccountGroups(st, x, TallyMasters::ReadLedgerNames(st));
    Footer(x);
    save(QDir(folder).filePath(AccountMasterFileName), x);
}

}  // namespace TallyExport
