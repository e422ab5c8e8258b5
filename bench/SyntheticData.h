// A synthetic company for benchmarks: products with three units and their
// conversions, dated rates, opening stock, batches, documents and a stock
// journal with batch movements, spread over one financial year. The same
// seed gives the same data.
#pragma once

#include "core/AppState.h"
#include "sales/SalesSave.h"

#include <QCoreApplication>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <memory>

namespace SyntheticData {

// Units the generator uses: the base unit, a box of kBoxSize base units and
// a carton of kCartonBoxes boxes.
inline constexpr int kStrip = 101, kBox = 102, kCarton = 103;
inline constexpr int kBoxSize = 10, kCartonBoxes = 5;

struct Recipe {
    int products = 10000;
    int journalLines = 1000000;  // SF2 rows
    int linesPerDocument = 10;   // SF2 rows per SF1 header (and SPDet rows per SP)
    int godowns = 3;
    int batchesPerProduct = 2;
    bool batchMovements = true;      // one PrdEntDet row per journal line
    bool documents = true;           // SP/SPDet rows beside the journal (same ids)
    bool openingEveryBatch = false;  // opening stock in every batch, else in the first only
    int ratesPerProduct = 2;         // general PrtyWRate rows
    unsigned seed = 42;
};

struct Counts {
    long long products = 0, journalHeaders = 0, journalLines = 0, openingRows = 0, batches = 0, batchMovements = 0,
              rates = 0;
};

// Makes the shared databases and one company with the financial year that
// holds `yearStart` in `dataFolder`, and opens them into the state.
void MakeCompany(AppState& st, const QString& dataFolder, const QDate& yearStart = QDate(2026, 4, 1));

// An empty company in a temporary data folder of its own, removed with it.
struct FreshCompany {
    QTemporaryDir dir;
    AppState st;
    FreshCompany() { MakeCompany(st, dir.path()); }
};

// Writes the data into the open company's masters and year databases
// (which should be empty of it). Products get ids 1..products.
Counts Generate(AppState& st, const Recipe& recipe = {});

// A company year as a shop keeps it: products with their batches (opening
// stock), parties with their accounts, and a year of wholesale bills saved
// one by one through the sales save, each followed by the bill-wise save of
// its open item, dated through the year in order. The first party takes
// every (bills / busyPartyBills)th bill.
struct YearRecipe {
    int products = 5000;
    int batchesPerProduct = 3;
    int parties = 2000;
    int bills = 100000;
    int linesPerBill = 8;
    int busyPartyBills = 500;
    unsigned seed = 42;
};

// Parties are accounts kFirstParty onwards (sundry debtors); the footer
// discount goes to kDiscountAccount.
inline constexpr long long kFirstParty = 1001;
inline constexpr long long kDiscountAccount = 900;
inline const QString kBillPrefix = QStringLiteral("WS");

struct YearCounts {
    long long products = 0, batches = 0, parties = 0, bills = 0, lines = 0;
};

// Names the recipe (for caches of made years).
QString Key(const YearRecipe& r);

// One line of a bill: the batch of a product, in a unit.
struct BillLine {
    long long prdId = 0;
    long long prdEntId = 0;
    QString batchNo;
    QString expiry;  // as the batch stores it
    int unitId = kStrip;
    double qty = 1, free = 0, rate = 0, mrp = 0;
};

struct Bill {
    QDate date;
    long long partyId = 0;
    QString docNo;  // the number asked for; a taken one gets the next
    QList<BillLine> lines;
    double discount = 0;  // in the footer
};

// The bill as the sales window hands it to the save.
SalesSave::Input BillInput(const Bill& b);
// Saves the bill through the sales save, then stores its open item as the
// bill-wise dialog does on Save & Close. Gives the saved SPId; throws
// DbError, or std::runtime_error when the save refused it.
long long SaveBill(AppState& st, const Bill& b);

// Writes the year into the open, empty company made by MakeCompany;
// progress gets the bills saved so far now and then.
YearCounts GenerateYear(AppState& st, const YearRecipe& r, const std::function<void(long long bills)>& progress = {});

// Points the state at the PostgreSQL server of KV_TEST_PGHOST (port
// KV_TEST_PGPORT, user KV_TEST_PGUSER) under catalogues named prefix and the
// process id; false when no server is set.
bool UseTestServer(AppState& st, const QString& prefix);
// The server's catalogues whose names start with prefix.
QStringList ServerCatalogs(const ServerInfo& server, const QString& prefix);
// Closes the state's connections and, on the server, drops its catalogues.
void DropServerCatalogs(AppState& st);

// The years of one benchmark (each with its state `st`), by back end, made
// once a run; closed, and on the server dropped, while the application
// still stands.
template <class Year>
std::map<int, std::unique_ptr<Year>>& YearCache()
{
    static std::map<int, std::unique_ptr<Year>> years = [] {
        qAddPostRoutine([] {
            for (auto& [backEnd, y] : YearCache<Year>())
                DropServerCatalogs(y->st);
            YearCache<Year>().clear();
        });
        return std::map<int, std::unique_ptr<Year>>();
    }();
    return years;
}

}  // namespace SyntheticData
