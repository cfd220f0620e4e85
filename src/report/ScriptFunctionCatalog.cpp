/*
 * Holds one table of the fifteen system script functions, each with its declaration, its
 * description and, for each window, whether that window answers it, only declares it or leaves it
 * out. build turns one window's column and a list of entry numbers into a registry. The list order
 * is the registration order that functions() later reports, and a number listed twice makes add
 * throw on the repeated name.
 */
#include "report/ScriptFunctionCatalog.h"

#include <array>

namespace report {

const QString ScriptFunctionCatalog::kReportWindowCategory = QStringLiteral("XSorgu Fonksionlar");
const QString ScriptFunctionCatalog::kDirectPrintCategory = QStringLiteral("XSorgu Erisim");

namespace {

// Answered functions reach the window's handler; DeclaredOnly ones are registered but answer null;
// Absent ones are not registered at all.
enum class Offer { Answered, DeclaredOnly, Absent };

struct Entry
{
    const char *declaration;
    const char *description;
    Offer reportWindow;
    Offer directPrint;
};

// Numbered 1 to 15 as the registration orders below refer to them.
const std::array<Entry, 15> kEntries{{
    {"Procedure CommitRetaining", "XSorgu 'Commit Yapar.", Offer::Answered, Offer::Answered},
    {"Function GetSQLText:String", "XSorgu 'nun SQL'i verir.", Offer::Answered, Offer::Answered},
    {"Function GetTrkWhere:String", " XSorgu 'Tütkçe Kışulu.", Offer::Answered, Offer::DeclaredOnly},
    {"Function GetEngWhere:String", " XSorgu ' SQL Kışulu.", Offer::Answered, Offer::DeclaredOnly},
    {"Function GetEngOrderBy:String", " XSorgu ' SQL Order by ", Offer::DeclaredOnly, Offer::DeclaredOnly},
    {"Function GetTrkOrderBy:String", " XSorgu ' Sıralama Sahaları.", Offer::DeclaredOnly, Offer::DeclaredOnly},
    {"Function GFL(FldName:String):String", " XSorgu ' Sahanın Etiketini Verir.", Offer::Answered, Offer::Answered},
    {"Function GetActivUser:String", " XSorgu ' Aktiv Kull Adını Ver.", Offer::Answered, Offer::Answered},
    {"Function SetOrderBy(NewOrderBy:String,Append:Boolean):String", " XSorgu ' ORDER BY Değiştirir veya ekler.",
     Offer::Answered, Offer::Answered},
    {"Function SQL_SetOrderBy(SQL,NewOrderBy:String,Append:Boolean):String", " SQL ' ORDER BY Değiştirir veya ekler.",
     Offer::Answered, Offer::Answered},
    {"Function SQL_SetWhere(SQL,NewWhere:String,Append:Boolean):String", " SQL ' Where Değiştirir veya ekler.",
     Offer::Answered, Offer::Answered},
    {"Function SQL_SetGroupBy(SQL,NewFields,NewGroupBy:String):String", " SQL ' Fields,Group By Değiştirir .",
     Offer::Answered, Offer::Answered},
    {"Function SQL_SetParamByName(ParamName,Value:String):String", " XSorgu ' Parametre Değerini Atar .", Offer::Absent,
     Offer::Answered},
    {"Function Calc(Expresion:String):String", " Calc ' Calculate Expresion .", Offer::Answered, Offer::Absent},
    {"Function DayBetween(Date1,Date2:TDateTime):Double", " Func ' İki Tarih Arasında Günü Sayı .", Offer::Answered,
     Offer::Answered},
}};

ScriptFunctionRegistry build(const QString &category, std::initializer_list<int> order, Offer Entry::*column)
{
    ScriptFunctionRegistry registry;
    for (const int number : order) {
        // Numbers are 1-based; a number outside 1 to 15 makes at() throw std::out_of_range.
        const Entry &entry = kEntries.at(static_cast<size_t>(number - 1));
        // column picks which window's offer is read, &Entry::reportWindow or &Entry::directPrint,
        // so one table serves both windows.
        const Offer offer = entry.*column;
        if (offer == Offer::Absent)
            continue;
        registry.add(QString::fromUtf8(entry.declaration), category, QString::fromUtf8(entry.description),
                     offer == Offer::DeclaredOnly);
    }
    return registry;
}

} // namespace

ScriptFunctionRegistry ScriptFunctionCatalog::reportWindow()
{
    // Entry 13 is left out of the list, matching its Absent report window offer, and the rest go
    // in table order.
    return build(kReportWindowCategory, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15}, &Entry::reportWindow);
}

ScriptFunctionRegistry ScriptFunctionCatalog::directPrint()
{
    // Entry 14 is left out, matching its Absent direct print offer. Entry 8 comes last, so
    // GetActivUser is registered and listed after DayBetween.
    return build(kDirectPrintCategory, {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 15, 8}, &Entry::directPrint);
}

} // namespace report
