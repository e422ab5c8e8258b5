// A workstation saving bills: opens the databases of the company given on
// the command line and saves bills one after another
// through the real save, pressing Save again after a busy or clashing answer
// as a clerk would (the bill stays on screen). Prints one line per saved bill:
//     saved <SPId> <DocId> <prefix> <number> <tag>
// then "done saved=<n> busy=<n> clashes=<n> failed=<n>" (clashes: saves that
// met another workstation's key or number). Exits 0 when every bill was saved.
// With --hold the saver stops after its first bill's commit, where the
// window would show the bill-wise dialog, until it is killed. With
// --transfers it saves transfers from godown 1 to godown 2 instead (issue
// and receipt), printing the issue's line:
//     saved <issue SPId> 191 <prefix> <number> <tag>
// After each saved line it prints "took <microseconds>", the time that save
// took, so that a test can place its cut inside the next one.
// With --carry it saves nothing: it prints "carrying" and carries the open year into the generated next year
// (balances, stock and open items), then prints "carried <milliseconds>".
#include "LoadCompany.h"
#include "admin/YearEnd.h"
#include "core/Databases.h"
#include "core/Msg.h"
#include "inventory/TransferSave.h"
#include "sales/PharmaSalesDoc.h"
#include "returns/PhrmReturnDoc.h"
#include "sales/SalesDoc.h"
#include "sales/SalesSave.h"
#include "support/ServerUse.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>

namespace {

void say(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Bills alternate between two wholesale series, the challans, the older
// pharmacy bill and the stand-alone sales return (each its own save), so the
// numbers of more than one kind and prefix are taken at once.
enum class Save { Sales, Pharma, Return };
struct Series {
    int docId;
    const char* prefix;
    Save save = Save::Sales;
};
constexpr Series kSeries[] = {{SalesDoc::KindWholesale, "WS"},
                              {SalesDoc::KindWholesale, "WB"},
                              {SalesDoc::KindChallan, "DC"},
                              {93, "PH", Save::Pharma},
                              {PhrmReturnDoc::KindSalesReturn, "SR", Save::Return}};
constexpr int kSeriesCount = sizeof(kSeries) / sizeof(kSeries[0]);

SalesDoc::SalesLine line(int sr, long long prdId, double qty, double rate)
{
    using namespace SalesDoc;
    SalesLine l = EmptyLine(sr);
    const bool batched = prdId == LoadCompany::kBatched;
    l.productId = prdId;
    l.batch = batched ? LoadCompany::kBatch : QString();
    l.expiry = batched ? LineExpiry(QDate(2028, 3, 31)) : LineExpiry(QString());
    l.qty = qty;
    l.rate = rate;
    l.actualRate = rate;
    l.amount = qty * rate;
    l.totAmount = qty * rate;
    l.unitId = LoadCompany::kStrip;
    l.batchControl = batched;
    l.mrp = 30;
    return l;
}

SalesSave::Input bill(long long partyId, int i, const QString& tag)
{
    const Series& s = kSeries[i % kSeriesCount];
    SalesSave::Input in;
    SalesSave::Header& h = in.header;
    h.docId = s.docId;
    h.docPref = QString::fromLatin1(s.prefix);
    h.docNo = QStringLiteral("1");
    h.docDate = QDate(2026, 5, 10);
    h.partyId = partyId;
    h.gdnId = 1;
    h.costId = 1;
    h.dueDays = QStringLiteral("15");
    h.narration = tag;
    in.lines << line(1, LoadCompany::kBatched, 1, 20) << line(2, LoadCompany::kPlain, 2, 15);
    in.footer.net = 50;
    in.footer.roundedNet = 50;
    return in;
}

// The older pharmacy bill of the same two lines.
PharmaSalesDoc::Bill pharmaBill(AppState& st, long long partyId, const QString& tag)
{
    namespace P = PharmaSalesDoc;
    P::Bill b;
    b.docPref = QStringLiteral("PH");
    b.docNo = QStringLiteral("1");
    b.docDate = QDate(2026, 5, 10);
    b.partyId = partyId;
    b.gdnId = 1;
    b.costId = 1;
    b.dueDays = QStringLiteral("15");
    b.narration = tag;
    for (long long prdId : {LoadCompany::kBatched, LoadCompany::kPlain}) {
        const bool batched = prdId == LoadCompany::kBatched;
        P::Line l;
        l.sr = int(b.lines.size()) + 1;
        l.productId = prdId;
        l.unitId = LoadCompany::kStrip;
        l.batchControl = batched;
        l.batch = batched ? LoadCompany::kBatch : QString();
        l.expiry = batched ? QStringLiteral("31/Mar/2028") : QString();
        l.rate = batched ? 20.0 : 15.0;
        l.mrp = 30.0;
        P::TakeQty(l, batched ? 1 : 2, b.variant, b.taxPos);
        b.lines << l;
    }
    b.totals = P::CalNet(st, b.variant, b.lines, b.footer, TradeFooter::None, b.taxPos, b.taxOnRate);
    b.footer = b.totals.fields;
    return b;
}

// A stand-alone sales return of the same two lines.
PhrmReturnDoc::Input salesReturn(long long partyId, const QString& tag)
{
    PhrmReturnDoc::Input in;
    PhrmReturnDoc::Header& h = in.header;
    h.docId = PhrmReturnDoc::KindSalesReturn;
    h.docPref = QStringLiteral("SR");
    h.docNo = QStringLiteral("1");
    h.docDate = QDate(2026, 5, 10);
    h.dueDate = h.docDate;
    h.partyId = partyId;
    h.gdnId = 1;
    h.costId = 1;
    h.narration = tag;
    for (long long prdId : {LoadCompany::kBatched, LoadCompany::kPlain}) {
        const bool batched = prdId == LoadCompany::kBatched;
        TradeLine l;
        l.sr = int(in.lines.size()) + 1;
        l.productId = prdId;
        l.unitId = LoadCompany::kStrip;
        l.batchControl = batched;
        l.batch = batched ? LoadCompany::kBatch : QString();
        l.expiry = batched ? QStringLiteral("31/Mar/2028") : QString();
        l.qty = batched ? 1.0 : 2.0;
        l.rate = batched ? 20.0 : 15.0;
        l.amount = l.qty.value_or(0) * l.rate.value_or(0);
        l.totAmount = l.amount;
        l.mrp = 30.0;
        in.lines << l;
    }
    in.footer.net = 50;
    in.footer.roundedNet = 50;
    return in;
}

// A transfer of one strip of the batch and two of the plain product.
TransferSave::Input transfer()
{
    using namespace TransferDoc;
    TransferSave::Input in;
    TransferSave::Header& h = in.header;
    h.docPref = QStringLiteral("GT");
    h.docNo = QStringLiteral("1");
    h.docDate = QDate(2026, 5, 10);
    h.from = {1, 1};
    h.to = {2, 2};
    for (long long prdId : {LoadCompany::kBatched, LoadCompany::kPlain}) {
        const bool batched = prdId == LoadCompany::kBatched;
        TransferDoc::Line c = EmptyLine(int(in.lines.size()) + 1);
        c.productId = prdId;
        c.batch = batched ? LoadCompany::kBatch : QString();
        c.expiry = batched ? QStringLiteral("31/Mar/2028") : QString();
        c.qty = batched ? 1.0 : 2.0;
        c.rate = 15.0;
        c.mrp = 30.0;
        c.unitId = LoadCompany::kStrip;
        c.batchControl = batched;
        c.prdEntId = batched ? 1 : 0;
        LineAmounts(c, {2, 2});
        in.lines << c;
    }
    return in;
}

// The databases a save reads and writes, opened as they stand. The
// program's open path also checks each one's structure, a round of catalogue
// reads per database that made a restart on the server take seconds; the
// tests run that path themselves after every cut.
void openForSaving(AppState& st, int newId, int oldId)
{
    st.gcnSys = Databases::openExisting(st, Databases::SysDb);
    st.gcnDatSet = Databases::openExisting(st, Databases::DatSetDb);
    st.gcnMst = Databases::openExisting(st, Databases::masterDb(newId));
    st.gcnSet = Databases::openExisting(st, Databases::settingsDb(newId));
    // The tests' company keeps its year under the default name.
    st.gcnYear = Databases::openExisting(st, Databases::yearDb(newId, oldId));
    st.gintNewId = newId;
    st.gintOldId = oldId;
    // The transfer's checks keep its date inside the year.
    st.gdtFrDate = Databases::financialYearStart(QDate(2026, 5, 10));
    st.gdtToDate = st.gdtFrDate.addYears(1).addDays(-1);
}

// The carry of "Update Next Year Balances" with every step ticked.
int carry(AppState& st, int newId, int oldId)
{
    try {
        openForSaving(st, newId, oldId);
        YearEnd::NextYear ny;
        if (YearEnd::FindNextYear(st, ny) != YearEnd::Found::Ok) {
            say(QStringLiteral("no next year"));
            return 1;
        }
        say(QStringLiteral("carrying"));
        QElapsedTimer t;
        t.start();
        YearEnd::UpdateNextYear(st, ny, {true, true, true, YearEnd::RateBy::LastPurchase});
        say(QStringLiteral("carried %1").arg(t.elapsed()));
    } catch (const DbError& e) {
        say(QStringLiteral("carry failed: ") + QString::fromUtf8(e.what()));
        return 1;
    }
    st.closeAll();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    watchServerConnects();
    QCommandLineParser p;
    for (const char* o : {"data", "new", "old", "party", "bills", "tag", "host", "port", "user", "prefix"})
        p.addOption(QCommandLineOption(QString::fromLatin1(o), QString(), QStringLiteral("value")));
    p.addOption(QCommandLineOption(QStringLiteral("hold")));
    p.addOption(QCommandLineOption(QStringLiteral("transfers")));
    p.addOption(QCommandLineOption(QStringLiteral("carry")));
    p.process(app);

    // Boxes go to the error output; each is answered with its default. A
    // clashing key says so in a box before the save's one retry.
    int clashes = 0;
    Msg::setHandler([&clashes](const Msg::Box& b) {
        if (b.title == SalesSave::TitlePrimaryKey)
            ++clashes;
        std::fputs(qPrintable(QStringLiteral("box %1: %2\n").arg(b.title, QString(b.text).replace('\n', ' '))), stderr);
        return b.defaultButton;
    });

    AppState st;
    st.dataFolder = p.value(QStringLiteral("data"));
    st.installFolder = QCoreApplication::applicationDirPath();
    st.gintLocId = 1;
    st.gintUserId = -1;
    if (p.isSet(QStringLiteral("host"))) {
        st.gintBackEnd = static_cast<int>(BackEnd::Server);
        st.server.host = p.value(QStringLiteral("host"));
        st.server.port = p.value(QStringLiteral("port")).toInt();
        st.server.user = p.value(QStringLiteral("user"));
        st.server.catalogPrefix = p.value(QStringLiteral("prefix"));
        st.server.lockTimeoutMs = 2000;
    }
    Connection::setDefaultBusyTimeoutMs(2000);
    const long long partyId = p.value(QStringLiteral("party")).toLongLong();
    const int bills = p.value(QStringLiteral("bills")).toInt();
    const QString tag = p.value(QStringLiteral("tag"));
    if (p.isSet(QStringLiteral("carry")))
        return carry(st, p.value(QStringLiteral("new")).toInt(), p.value(QStringLiteral("old")).toInt());
    try {
        openForSaving(st, p.value(QStringLiteral("new")).toInt(), p.value(QStringLiteral("old")).toInt());
    } catch (const DbError& e) {
        say(QStringLiteral("open failed: ") + QString::fromUtf8(e.what()));
        return 2;
    }
    say(QStringLiteral("ready"));

    int saved = 0, busy = 0, failed = 0;
    constexpr int kTries = 200;
    QElapsedTimer took;
    auto sayTook = [&took] { say(QStringLiteral("took %1").arg(took.nsecsElapsed() / 1000)); };
    for (int i = 0; i < bills; ++i) {
        const QString billTag = QStringLiteral("%1-%2").arg(tag).arg(i);
        took.start();
        if (p.isSet(QStringLiteral("transfers"))) {
            TransferSave::Input in = transfer();
            const TransferSave::Result r = TransferSave::Save(st, in);
            if (!r.saved()) {
                say(QStringLiteral("lost ") + billTag);
                break;
            }
            ++saved;
            say(QStringLiteral("saved %1 %2 %3 %4 %5")
                    .arg(r.issueId)
                    .arg(TransferDoc::KindIssue)
                    .arg(in.header.docPref)
                    .arg(r.docNo)
                    .arg(billTag));
            sayTook();
            continue;
        }
        // The older pharmacy bill and the return: saved again while another
        // workstation is in the way.
        auto saveOther = [&](auto save, int docId, const QString& pref) {
            for (int attempt = 0; attempt < kTries; ++attempt) {
                const auto r = save();
                using S = decltype(r.status);
                if (r.status == S::Saved) {
                    ++saved;
                    say(QStringLiteral("saved %1 %2 %3 %4 %5")
                            .arg(r.spId)
                            .arg(docId)
                            .arg(pref)
                            .arg(r.docNo)
                            .arg(billTag));
                    sayTook();
                    return 1;
                }
                if (r.status == S::Busy)
                    ++busy;
                else if (r.status == S::Failed)
                    ++failed;
                else
                    return -1;
                QThread::msleep(QRandomGenerator::global()->bounded(1, 20));
            }
            return 0;
        };
        int other = 2;  // not one of these
        if (kSeries[i % kSeriesCount].save == Save::Pharma) {
            PharmaSalesDoc::Bill b = pharmaBill(st, partyId, billTag);
            other = saveOther([&] { return PharmaSalesDoc::Save(st, b); }, b.kind().docId, b.docPref);
        } else if (kSeries[i % kSeriesCount].save == Save::Return) {
            PhrmReturnDoc::Input r = salesReturn(partyId, billTag);
            other = saveOther([&] { return PhrmReturnDoc::SaveDoc(st, r); }, r.header.docId, r.header.docPref);
        }
        if (other == -1) {
            say(QStringLiteral("refused ") + billTag);
            return 1;
        }
        if (other == 0) {
            say(QStringLiteral("lost ") + billTag);
            break;
        }
        if (other == 1)
            continue;
        SalesSave::Input in = bill(partyId, i, billTag);
        bool done = false;
        for (int attempt = 0; attempt < kTries && !done; ++attempt) {
            const SalesSave::Result r = SalesSave::SaveSalesDoc(st, in);
            switch (r.status) {
            case SalesSave::Status::Saved:
                done = true;
                ++saved;
                say(QStringLiteral("saved %1 %2 %3 %4 %5")
                        .arg(r.spId)
                        .arg(in.header.docId)
                        .arg(in.header.docPref, r.docNo, billTag));
                sayTook();
                if (p.isSet(QStringLiteral("hold"))) {
                    say(QStringLiteral("dialog"));
                    for (;;)
                        QThread::sleep(60);
                }
                break;
            case SalesSave::Status::Busy: ++busy; break;
            case SalesSave::Status::Failed:
            case SalesSave::Status::Refused: ++failed; break;
            case SalesSave::Status::Deleted: say(QStringLiteral("deleted ") + billTag); return 1;
            }
            // Another workstation is in the way: let it finish first.
            if (!done)
                QThread::msleep(QRandomGenerator::global()->bounded(1, 20));
        }
        if (!done) {
            say(QStringLiteral("lost ") + billTag);
            break;
        }
    }
    say(QStringLiteral("done saved=%1 busy=%2 clashes=%3 failed=%4").arg(saved).arg(busy).arg(clashes).arg(failed));
    st.closeAll();
    return saved == bills ? 0 : 1;
}
