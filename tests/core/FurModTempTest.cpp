/*
 * Lists kind numbers with the code DocTypeCode must return, and requires GetDocType to agree on
 * each. Several numbers may share a code, as 92 and 225 do, and a number without one, such as 17
 * or 999, gives an empty string.
 */
#include "core/FurModTemp.h"

#include <gtest/gtest.h>

TEST(FurModTempDocType, CodesOfTheKinds)
{
    const std::pair<int, const char*> cases[] = {
        {-1, "OPBL"},   {92, "PURC"},  {225, "PURC"},  {93, "SALE"},   {210, "SALE"}, {94, "MRNS"},   {95, "DLCH"},
        {96, "SLRT"},   {97, "PRRT"},  {17, ""},       {48, ""},       {67, "RCPT"},  {68, "PMNT"},   {101, "EXSTK"},
        {100, "SHSTK"}, {62, "CSDP"},  {63, "CSWT"},   {69, "JV"},     {70, "DRNT"},  {71, "CRNT"},   {72, "GDM"},
        {75, "BILL"},   {77, "QTN"},   {99, "OPSTK"},  {202, "OPSTK"}, {140, "OPD"},  {200, "MCONV"}, {204, "TRANS"},
        {220, "PATTI"}, {176, "TR-6"}, {191, "TROut"}, {192, "TRIn"},  {0, ""},       {49, ""},       {999, ""},
    };
    for (const auto& [kind, code] : cases) {
        EXPECT_EQ(FurModTemp::DocTypeCode(kind), QString::fromLatin1(code)) << kind;
        EXPECT_EQ(FurModTemp::GetDocType(kind), QString::fromLatin1(code));
    }
}
