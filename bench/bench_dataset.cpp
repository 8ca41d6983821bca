// Reading a large result through the connection's query object against a bare forward-only
// QSqlQuery loop over the same rows. Prints the best of several runs of each and their ratios.
#include "core/ConfigManagerClasses.h"
#include "core/MainDM.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

namespace {

// The column types repeat every three columns, so the 43 columns hold 15 integers, 14 texts and 14
// reals; CellValue, the table schema and every reader in main use the same column % 3 rule.
const int Columns = 43;
const int Rows = 100000;
const int Runs = 3;

QString ColumnName(int column)
{
    return QStringLiteral("C%1").arg(column);
}

// Every third column an integer, a text and a number, as in a reservation row.
QVariant CellValue(int row, int column)
{
    // For example, row 4 gives 4 in column 0, "text value 4" in column 1 and 6.0 in column 2.
    switch (column % 3) {
    case 0:
        return row;
    case 1:
        return QStringLiteral("text value %1").arg(row);
    default:
        return row * 1.5;
    }
}

void CreateDatabase(const QString& path)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(path);
        db.open();
        QStringList columns;
        QStringList places;
        for (int c = 0; c < Columns; ++c) {
            const char* type = c % 3 == 0 ? "INTEGER" : c % 3 == 1 ? "TEXT" : "REAL";
            columns << ColumnName(c) + u' ' + QLatin1String(type);
            places << QStringLiteral("?");
        }
        QSqlQuery query(db);
        query.exec(QStringLiteral("CREATE TABLE R (%1)").arg(columns.join(u',')));
        // One transaction around all 100,000 inserts, so SQLite does not commit each row on its
        // own.
        db.transaction();
        // There is one placeholder per column, and addBindValue fills them in column order for
        // each row.
        query.prepare(QStringLiteral("INSERT INTO R VALUES (%1)").arg(places.join(u',')));
        for (int r = 0; r < Rows; ++r) {
            for (int c = 0; c < Columns; ++c)
                query.addBindValue(CellValue(r, c));
            query.exec();
        }
        db.commit();
    }
    // This runs after the block closes, so no QSqlDatabase or QSqlQuery still refers to the
    // "bench" connection when it is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
}

qint64 BestOf(const std::function<double()>& run)
{
    // Starting at the largest value means the first run always sets best; the result is the
    // fastest of the Runs runs, in milliseconds.
    qint64 best = std::numeric_limits<qint64>::max();
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The volatile store keeps the computed sum in use, so the reading work cannot be
        // optimized away.
        volatile double sink = run();
        (void)sink;
        best = std::min(best, timer.elapsed());
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // CreateDatabase has closed and removed its own connection before the data module connects.
    CreateDatabase(dir.filePath(QStringLiteral("ZDB.db")));
    TConfigManager config(dir.path() + u'/');
    // The global points at a local; module is declared after config, so it is destroyed first.
    ConfigManager = &config;
    TMainDataModule module;
    module.Connect();
    QStringList names;
    for (int c = 0; c < Columns; ++c)
        names << ColumnName(c);
    const QString sql = QStringLiteral("SELECT * FROM R");

    const qint64 raw = BestOf([&] {
        double sum = 0;
        QSqlQuery query(module.Database());
        // Forward-only means Qt does not keep earlier rows for moving backwards, which makes this
        // the cheapest loop Qt SQL offers.
        query.setForwardOnly(true);
        query.exec(sql);
        while (query.next()) {
            for (int c = 0; c < Columns; ++c) {
                const QVariant value = query.value(c);
                // Text columns add their length, so "text value 12" adds 13.
                sum += c % 3 == 0 ? value.toInt() : c % 3 == 1 ? value.toString().size() : value.toDouble();
            }
        }
        return sum;
    });
    // Columns resolved once per result and then read by position, as the record readers do.
    const qint64 byPosition = BestOf([&] {
        double sum = 0;
        module.OpenSQL(module.MainQuery(), sql);
        TDataSet& data = module.MainQuery();
        std::vector<int> columns;
        for (const QString& name : names)
            columns.push_back(data.FieldIndex(name));
        for (; !data.Eof(); data.Next()) {
            for (int c = 0; c < Columns; ++c) {
                sum += c % 3 == 0   ? data.AsInteger(columns[c])
                       : c % 3 == 1 ? data.AsString(columns[c]).size()
                                    : data.AsFloat(columns[c]);
            }
        }
        return sum;
    });
    // Each row looks every field up by name. With countFirst set, RecordCount is added first, so
    // its cost shows in the difference between the last two timings.
    const auto walk = [&](bool countFirst) {
        double sum = 0;
        module.OpenSQL(module.MainQuery(), sql);
        TDataSet& data = module.MainQuery();
        if (countFirst)
            sum += data.RecordCount();
        for (; !data.Eof(); data.Next()) {
            for (int c = 0; c < Columns; ++c) {
                sum += c % 3 == 0   ? data.FieldAsInteger(names[c])
                       : c % 3 == 1 ? data.FieldAsString(names[c]).size()
                                    : data.FieldAsFloat(names[c]);
            }
        }
        return sum;
    };
    const qint64 walked = BestOf([&] { return walk(false); });
    const qint64 counted = BestOf([&] { return walk(true); });

    std::printf("%d rows x %d columns, best of %d runs\n", Rows, Columns, Runs);
    std::printf("bare forward-only QSqlQuery   %6lld ms\n", static_cast<long long>(raw));
    // Each ratio is a time divided by the raw time; for example, 300 ms against 120 ms prints
    // 2.50x.
    std::printf("TDataSet, by column position  %6lld ms  %.2fx\n", static_cast<long long>(byPosition),
                double(byPosition) / double(raw));
    std::printf("TDataSet, walked by name      %6lld ms  %.2fx\n", static_cast<long long>(walked),
                double(walked) / double(raw));
    std::printf("TDataSet, counted then walked %6lld ms  %.2fx\n", static_cast<long long>(counted),
                double(counted) / double(raw));
    return 0;
}
