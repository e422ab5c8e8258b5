/*
 * Turns a numeric document kind into its short text code by searching a constant table of code
 * groups. The first call runs the search for the kinds -1 to 510 and keeps the results in a static
 * array, which later calls index directly. A kind beyond that range is searched for at each call,
 * and a kind in no group gives an empty text.
 */
#include "core/FurModTemp.h"

#include <array>
#include <initializer_list>

namespace FurModTemp {

namespace {

// One code with the kinds that share it. A code is no unique key: OPSTK has two rows.
struct Group {
    const char* code;
    std::initializer_list<int> kinds;
};

// First hit wins; the lists do not overlap.
const Group kGroups[] = {
    {"OPBL", {-1}},
    {"PURC", {1, 6, 8, 13, 86, 92, 107, 109, 111, 113, 115, 117, 119, 121, 123, 134, 150, 151, 170, 225}},
    {"SALE", {2,   5,   7,   14,  87,  93,  104, 105, 106, 108, 110, 112, 114, 116,
              118, 120, 122, 124, 135, 141, 146, 148, 161, 162, 163, 165, 210, 224}},
    {"MRNS", {3, 9, 78, 88, 94, 125, 126, 127, 132, 166, 167, 168, 169, 172, 199}},
    {"DLCH", {4, 10, 79, 89, 95, 128, 129, 130, 131, 133, 149, 152, 156, 157, 158, 159, 171, 173}},
    {"SLRT", {11, 80, 90, 96, 142}},
    {"PRRT", {12, 81, 91, 97}},
    {"RCPT", {15, 67, 136, 160, 175}},
    {"PMNT", {16, 68}},
    {"EXSTK", {52, 83, 101, 103}},
    {"SHSTK", {53, 82, 100, 102}},
    {"CSDP", {62}},
    {"CSWT", {63}},
    {"JV", {64, 69, 138, 139}},
    {"DRNT", {65, 70, 137, 154}},
    {"CRNT", {66, 71}},
    {"GDM", {72, 73}},
    {"BILL", {75, 76}},
    {"QTN", {77}},
    {"OPSTK", {84, 85, 98, 99}},
    {"OPD", {140}},
    {"MCONV", {200, 201}},
    {"OPSTK", {202}},
    {"TRANS", {183, 184, 204, 205}},
    {"PATTI", {220}},
    {"TR-6", {176}},
    {"TROut", {191, 193}},
    {"TRIn", {192, 194}},
};

}  // namespace

namespace {

QString codeOf(int docId)
{
    // 17 to 48 carry no code.
    if (docId >= 17 && docId <= 48)
        return QString();
    for (const Group& g : kGroups) {
        for (int k : g.kinds) {
            if (k == docId)
                return QString::fromLatin1(g.code);
        }
    }
    return QString();
}

}  // namespace

QString DocTypeCode(int docId)
{
    // Made once: ledgers ask it for every line, and a shared text costs no copy.
    static const std::array<QString, 512> kCodes = [] {
        // Slot k holds kind k - 1, because the kinds start at -1: OPBL sits in slot 0, and kind 1
        // (PURC) in slot 2. The lookup below adds the same 1.
        std::array<QString, 512> codes;
        for (int k = 0; k < int(codes.size()); ++k)
            codes[size_t(k)] = codeOf(k - 1);
        return codes;
    }();
    if (docId >= -1 && docId + 1 < int(kCodes.size()))
        return kCodes[size_t(docId + 1)];
    return codeOf(docId);
}

QString GetDocType(int docId) { return DocTypeCode(docId); }

}  // namespace FurModTemp
