/*
 * Makes bill years, keeps them between runs and gives each process a copy to work on, together
 * with the batches, stock and bills that benchmarks ask for. Get() holds one year per back end and
 * fills it through Make(), which turns failures into error text, so the error has to be looked at
 * before the state is used. A kept year is a folder under the cache root, joined on the server by
 * template catalogues, and a marker written last tells a finished year from an interrupted one.
 * GiveStock(), BusyBills() and SavedBill() write to the shared copy and note it in the Year, so
 * repeated calls add nothing twice.
 */
#include "YearData.h"

#include "core/Connection.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace YearData {

namespace {

// Holds three lines: the key, a description of what was made, and the server's host and port,
// which is empty for an embedded year.
const QString kMarker = QStringLiteral("year-complete.txt");

// The default lies beside the executable, so it does not depend on the working directory.
QString cacheRoot()
{
    const QString set = qEnvironmentVariable("KV_BENCH_DATA");
    return set.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench-data")) : set;
}

// Compared with the third line of the marker; changing this format makes kept server years look
// foreign and be made again.
QString serverName(const ServerInfo& s) { return s.host + QLatin1Char(':') + QString::number(s.port); }

// Template catalogues are named by the recipe, short enough for the server's
// 63-character names.
QString templatePrefix(const QString& key)
{
    // Seven characters, ten hash digits and an underscore make 18, which leaves 45 for the rest of
    // a catalogue's name.
    return QStringLiteral("kvyear_") +
           QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(10)) +
           QLatin1Char('_');
}

// Quotes an SQL identifier by doubling the quotes inside it: a"b becomes "a""b". The name is
// copied first because replace() works in place.
QString quoted(const QString& name) { return QLatin1Char('"') + QString(name).replace('"', "\"\"") + QLatin1Char('"'); }

// Copies the files directly in the folder, without subfolders. The marker stays behind, as it
// describes the kept year and not a working copy.
void copyFiles(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& f : QDir(from).entryInfoList(QDir::Files)) {
        if (f.fileName() == kMarker)
            continue;
        const QString target = QDir(to).filePath(f.fileName());
        // QFile::copy does not overwrite an existing file.
        QFile::remove(target);
        if (!QFile::copy(f.filePath(), target))
            throw std::runtime_error(("cannot copy " + f.filePath()).toStdString());
    }
}

// Makes a year into folder (and, on the server, the catalogues of the
// state's prefix) with generate, which writes the open company and says what
// it made; writes the marker last.
void make(AppState& gen, const QString& folder, const QString& key, const QString& label,
          const std::function<QString(AppState& gen)>& generate)
{
    // Clears what an interrupted run left and takes the old marker away first, so a failure from
    // here on leaves the year unfinished.
    QDir(folder).removeRecursively();
    QElapsedTimer t;
    t.start();
    SyntheticData::MakeCompany(gen, folder);
    gen.gintUserId = -1;
    // Only the durability of each commit is given up while making the year.
    for (Connection* cn : {gen.gcnYear.get(), gen.gcnMst.get()}) {
        // Both settings belong to the connection, so the copy opened later for measuring does not
        // inherit them.
        if (cn->isServer())
            cn->execRaw(QStringLiteral("SET synchronous_commit = off"));
        else
            cn->execRaw(QStringLiteral("PRAGMA synchronous = OFF"));
    }
    std::fprintf(stderr, "%s: making %s\n", qPrintable(label), qPrintable(key));
    QString made = generate(gen);
    made += QStringLiteral(" made in %1 s").arg(t.elapsed() / 1000.0, 0, 'f', 1);
    // Everything is closed before the marker is written, so that the files are complete by then.
    // PostgreSQL also refuses to copy a template that still has connections.
    gen.closeAll();
    QFile marker(QDir(folder).filePath(kMarker));
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Text))
        throw std::runtime_error("cannot write the year's marker");
    QTextStream(&marker) << key << "\n"
                         << made << "\n"
                         << (gen.backEnd() == BackEnd::Server ? serverName(gen.server) : QString()) << "\n";
    std::fprintf(stderr, "%s: %s\n", qPrintable(label), qPrintable(made));
}

// The bill year of the recipe, saved bill by bill.
std::function<QString(AppState&)> billYear(const SyntheticData::YearRecipe& recipe, const QString& label)
{
    // The recipe and label are captured by value, because the returned function runs after this
    // call has ended.
    return [recipe, label](AppState& gen) {
        QElapsedTimer t;
        t.start();
        const SyntheticData::YearCounts n = SyntheticData::GenerateYear(gen, recipe, [&](long long bills) {
            if (bills % 10000 == 0)
                std::fprintf(stderr, "%s: %lld bills in %.0f s\n", qPrintable(label), bills, t.elapsed() / 1000.0);
        });
        return QStringLiteral("%1 products, %2 batches, %3 parties, %4 bills of %5 lines")
            .arg(n.products)
            .arg(n.batches)
            .arg(n.parties)
            .arg(n.bills)
            .arg(n.lines);
    };
}

// A missing or unreadable marker gives an empty list, which the callers take as a year not made.
// They read lines with value(), which gives an empty string past the end.
QStringList markerLines(const QString& folder)
{
    QFile f(QDir(folder).filePath(kMarker));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

void embedded(Year& y)
{
    const QString folder = QDir(cacheRoot()).filePath(SyntheticData::Key(y.recipe));
    if (markerLines(folder).isEmpty()) {
        // A separate state makes the kept year and is closed again; the year's own state is opened
        // on the copy below, so benchmark writes do not reach the kept files.
        AppState gen;
        const QString label = QStringLiteral("embedded year");
        make(gen, folder, SyntheticData::Key(y.recipe), label, billYear(y.recipe, label));
    } else {
        std::fprintf(stderr, "embedded year: reusing %s (%s)\n", qPrintable(folder),
                     qPrintable(markerLines(folder).value(1)));
    }
    copyFiles(folder, y.dir.path());
    SyntheticData::MakeCompany(y.st, y.dir.path());
}

void server(Year& y)
{
    const QString label = QStringLiteral("server year");
    CopyServerYear(y.st, y.dir.path(), SyntheticData::Key(y.recipe), label, billYear(y.recipe, label));
}

std::map<int, std::unique_ptr<Year>>& cache()
{
    static std::map<int, std::unique_ptr<Year>> years;
    return years;
}

// An unset, non-numeric, zero or negative variable gives the fallback.
int billsFrom(const char* name, int fallback)
{
    const int n = qEnvironmentVariableIntValue(name);
    return n > 0 ? n : fallback;
}

}  // namespace

void CopyServerYear(AppState& st, const QString& into, const QString& key, const QString& label,
                    const std::function<QString(AppState& gen)>& generate)
{
    // The suffix keeps the server's folder apart from an embedded year made with the same key.
    const QString folder = QDir(cacheRoot()).filePath(key + QStringLiteral("-server"));
    const QString prefix = templatePrefix(key);
    // Reuse needs both a marker naming this very server and at least one template on it. After an
    // interrupted making the marker is missing, so its leftover catalogues are dropped below and
    // the year is made again.
    const QStringList marker = markerLines(folder);
    QStringList templates = SyntheticData::ServerCatalogs(st.server, prefix);
    // The kept catalogues serve while the server that holds them runs.
    if (marker.value(2) != serverName(st.server) || templates.isEmpty()) {
        for (const QString& t : templates)
            Connection::dropPostgresDatabase(st.server, t);
        AppState gen;
        gen.gintBackEnd = st.gintBackEnd;
        gen.server = st.server;
        // The making state writes under the template prefix, while st keeps its own prefix for the
        // copies.
        gen.server.catalogPrefix = prefix;
        make(gen, folder, key, label, generate);
        // Listed again, as the catalogues were created just now.
        templates = SyntheticData::ServerCatalogs(st.server, prefix);
    } else {
        std::fprintf(stderr, "%s: reusing %s* (%s)\n", qPrintable(label), qPrintable(prefix),
                     qPrintable(marker.value(1)));
    }
    // Connects to the maintenance database, because the templates must have no connections while
    // they are copied.
    ConnectionPtr admin = Connection::openPostgres(st.server, QStringLiteral("postgres"), false);
    // Swaps the prefix and keeps the rest of the name: with st's prefix p_, kvyear_0123456789_x is
    // copied to p_x.
    for (const QString& t : templates)
        admin->execRaw(QStringLiteral("create database %1 template %2")
                           .arg(quoted(st.server.catalogPrefix + t.mid(prefix.size())), quoted(t)),
                       QStringLiteral("Copy the year"));
    admin->close();
    copyFiles(folder, into);
    SyntheticData::MakeCompany(st, into);
}

// Returns an empty string on success and otherwise the reason, so a back end that cannot be used
// is reported and does not end the program.
std::string Make(AppState& st, int backEnd, const QString& prefix, const std::function<void()>& make)
{
    try {
        if (backEnd == 1 && !SyntheticData::UseTestServer(st, prefix))
            return "no PostgreSQL server (KV_TEST_PGHOST)";
        make();
    } catch (const DbError& e) {
        return e.description().toStdString();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// Has to run while the Qt application and its database drivers still exist. Pointers returned by
// Get() are invalid afterwards.
void Release()
{
    for (auto& [backEnd, y] : cache())
        SyntheticData::DropServerCatalogs(y->st);
    cache().clear();
}

SyntheticData::YearRecipe RecipeFor(int backEnd)
{
    SyntheticData::YearRecipe r;
    r.bills = billsFrom("KV_BENCH_BILLS", r.bills);
    // The fallback is the count already chosen above: with KV_BENCH_BILLS at 50,000 and
    // KV_BENCH_PG_BILLS unset, the server year also gets 50,000.
    if (backEnd == 1)
        r.bills = billsFrom("KV_BENCH_PG_BILLS", r.bills);
    return r;
}

Year* Get(int backEnd)
{
    auto& c = cache();
    if (auto it = c.find(backEnd); it != c.end())
        return it->second.get();
    // Not reset by Release(), so a year made after it gets a new serial even if it lands at the
    // same address.
    static int copies = 0;
    // Stored before it is made, so a failure is remembered and not tried again, and Release()
    // still covers it.
    Year* y = c.emplace(backEnd, std::make_unique<Year>()).first->second.get();
    y->serial = ++copies;
    y->recipe = RecipeFor(backEnd);
    y->error = Make(y->st, backEnd, QStringLiteral("yearbench"), [y, backEnd] {
        if (backEnd == 1)
            server(*y);
        else
            embedded(*y);
        y->st.gintUserId = -1;
        y->st.gstrCompName = QStringLiteral("Synthetic Pharma");
    });
    if (!y->error.empty())
        std::fprintf(stderr, "year on back end %d: %s\n", backEnd, y->error.c_str());
    return y;
}

// Gives all batches of the products with ids up to the given number. Rows of one product come
// together, which SampleBill() and BusyBills() rely on to see where the next product starts.
QList<SyntheticData::BillLine> BatchLines(Year& y, int products)
{
    QList<SyntheticData::BillLine> out;
    QSqlQuery q = y.st.gcnYear->exec(
        QStringLiteral("SELECT PrdEntId, PrdId, RgEntNo, RgPgNo FROM PrdEnt WHERE PrdId <= ? ORDER BY PrdId, PrdEntId"),
        {products});
    while (q.next()) {
        SyntheticData::BillLine l;
        l.prdEntId = q.value(0).toLongLong();
        l.prdId = q.value(1).toLongLong();
        // The batch number is held in RgEntNo and the expiry in RgPgNo.
        l.batchNo = q.value(2).toString();
        l.expiry = q.value(3).toString();
        l.rate = 10.5;
        l.mrp = 15;
        out << l;
    }
    return out;
}

// Among products with equally many lines the lowest id wins, so the choice is the same in every
// run on the same data.
long long BusiestProduct(Year& y)
{
    return y.st.gcnYear
        ->value(QStringLiteral("SELECT PrdId FROM SPDet GROUP BY PrdId ORDER BY count(*) DESC, PrdId LIMIT 1"))
        .toLongLong();
}

SyntheticData::Bill SampleBill(Year& y, int lines, const QDate& date)
{
    SyntheticData::Bill b;
    b.date = date;
    b.partyId = SyntheticData::kFirstParty + 1;
    long long lastPrd = 0;
    for (SyntheticData::BillLine l : BatchLines(y, lines)) {
        // Takes the first batch of each product: with batches 11 and 12 of product 1 and 13 of
        // product 2, the bill gets 11 and 13. Products without a batch make it shorter than asked.
        if (l.prdId == lastPrd || b.lines.size() >= lines)
            continue;
        lastPrd = l.prdId;
        l.qty = 2;
        l.free = 1;
        b.lines << l;
    }
    b.discount = 50;
    return b;
}

// Adds a movement of 1,000,000 for each pair of batch and godown not yet stocked in this year.
void GiveStock(Year& y, const QList<long long>& prdEntIds, const QList<int>& gdns)
{
    AppState& st = y.st;
    Connection& yr = *st.gcnYear;
    Transaction tr(yr);
    long long next = yr.nextKey(QStringLiteral("PrdEntDet"), QStringLiteral("PrdEntDetId"));
    for (long long prdEntId : prdEntIds)
        for (int gdn : gdns) {
            // The insert fails for a pair already there, which also covers duplicates within the
            // arguments.
            if (!y.stocked.insert({prdEntId, gdn}).second)
                continue;
            yr.execute(
                QStringLiteral("INSERT INTO PrdEntDet (PrdEntDetId, PrdEntId, NewId, OldId, GdnId, LocId, SPId, "
                               "SPDetId, DocId, DocDate, PrdQty, UnitId, BasQty, BasRate) "
                               "VALUES (?, ?, ?, ?, ?, ?, 0, 0, 99, ?, 1000000, ?, 1000000, 1)"),
                {next++, prdEntId, st.gintNewId, st.gintOldId, gdn, st.gintLocId, st.gdtFrDate, SyntheticData::kStrip});
        }
    tr.commit();
}

void BusyBills(Year& y)
{
    if (y.busy)
        return;
    y.busy = true;
    constexpr int kBusyBills = 2400;
    constexpr int kBusyProducts = 10;
    const QList<SyntheticData::BillLine> batches = BatchLines(y, kBusyProducts);
    for (int i = 0; i < kBusyBills; ++i) {
        SyntheticData::Bill b;
        // Spreads the bills over 180 days, from 1 April to 27 September 2026, and then starts
        // again from the first day.
        b.date = QDate(2026, 4, 1).addDays(i % 180);
        b.partyId = SyntheticData::kFirstParty + 1 + i % 100;
        b.docNo = QString::number(800001 + i);
        long long lastPrd = 0;
        int nth = 0;
        for (const SyntheticData::BillLine& l : batches) {
            // Position of the batch within its product, from 0. Bill 4 has 4 % 3 = 1 and so takes
            // the second batch of each product; a product with fewer batches is left out of that
            // bill.
            nth = l.prdId == lastPrd ? nth + 1 : 0;
            lastPrd = l.prdId;
            if (nth == i % 3)
                b.lines << l;
        }
        SyntheticData::SaveBill(y.st, b);
    }
}

long long SavedBill(Year& y)
{
    // Zero means not saved yet; later calls return the id of the same bill, so the year gains just
    // one.
    if (y.billSpId == 0) {
        SyntheticData::Bill b = SampleBill(y, kBillLines, QDate(2026, 9, 30));
        b.docNo = QString::number(kBillNo);
        y.billSpId = SyntheticData::SaveBill(y.st, b);
    }
    return y.billSpId;
}

std::shared_ptr<const ReportDocument> FirstPage(AppState& st, const QString& file, const QString& selection,
                                                const QString& sortField)
{
    ReportRequest r(st);
    r.setReportFileName(file);
    r.setSelectionFormula(selection);
    // With an empty sort field the report keeps the order it has by itself.
    if (!sortField.isEmpty())
        r.setSortField(0, sortField);
    std::shared_ptr<const ReportDocument> doc = r.build();
    if (!doc->pages.isEmpty())
        benchmark::DoNotOptimize(doc->pages.at(0).lines.size());  // pages are laid out when read
    return doc;
}

// Returns false both when the variable is unset or empty and when the file cannot be opened. An
// existing file is emptied.
bool openKeep(QFile& f, const char* variable)
{
    const QString keep = qEnvironmentVariable(variable);
    if (keep.isEmpty())
        return false;
    f.setFileName(keep);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

}  // namespace YearData
