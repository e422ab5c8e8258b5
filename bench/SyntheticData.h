// A synthetic company for benchmarks: products with three units and their
// conversions, dated rates, opening stock, batches, documents and a stock
// journal with batch movements, spread over one financial year. The same
// seed gives the same data.
#pragma once

#include "core/AppState.h"

#include <QDate>
#include <QString>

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
    bool batchMovements = true;  // one PrdEntDet row per journal line
    bool documents = true;       // SP/SPDet rows beside the journal (same ids)
    int ratesPerProduct = 2;     // general PrtyWRate rows
    unsigned seed = 42;
};

struct Counts {
    long long products = 0, journalHeaders = 0, journalLines = 0, openingRows = 0, batches = 0, batchMovements = 0,
              rates = 0;
};

// Makes the shared databases and one company with the financial year that
// holds `yearStart` in `dataFolder`, and opens them into the state.
void MakeCompany(AppState& st, const QString& dataFolder, const QDate& yearStart = QDate(2026, 4, 1));

// Writes the data into the open company's masters and year databases
// (which should be empty of it). Products get ids 1..products.
Counts Generate(AppState& st, const Recipe& recipe = {});

// Points the state at the PostgreSQL server of KV_TEST_PGHOST (port
// KV_TEST_PGPORT, user KV_TEST_PGUSER) under catalogues named prefix and the
// process id; false when no server is set.
bool UseTestServer(AppState& st, const QString& prefix);
// Closes the state's connections and, on the server, drops its catalogues.
void DropServerCatalogs(AppState& st);

}  // namespace SyntheticData
