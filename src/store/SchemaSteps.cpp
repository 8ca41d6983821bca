// The ordered list of the schema's upgrade steps. Read SchemaSteps.h before adding one.
#include "store/SchemaSteps.h"

#include "core/DateUtils.h"

#include <QRegularExpression>

namespace {

// Version is the primary key, so each version can be recorded only once.
QStringList SchemaVersionTable(TSqlEngine engine)
{
    const TSqlDialect::TColumnTypes type = TSqlDialect::ColumnTypes(engine);
    return {QStringLiteral("CREATE TABLE SchemaVersion (Version %1 NOT NULL PRIMARY KEY, Applied %2)")
                .arg(type.Integer, type.DateTime)};
}

// Who did what: one row per change, written in the transaction of the change.
QStringList AuditLogTable(TSqlEngine engine)
{
    const TSqlDialect::TColumnTypes type = TSqlDialect::ColumnTypes(engine);
    // The three placeholders fill every column. Each %3 is the engine's text type, which covers
    // all ten columns from UserID to NewValue.
    return {QStringLiteral("CREATE TABLE AuditLog (ID %1, LogTime %2, UserID %3, UserName %3, Desk %3, "
                           "Action %3, RecordKind %3, RecordID %3, RecordName %3, Field %3, OldValue %3, "
                           "NewValue %3)")
                .arg(type.AutoKey, type.DateTime, type.Text),
            QStringLiteral("CREATE INDEX AuditByTime ON AuditLog (LogTime)"),
            QStringLiteral("CREATE INDEX AuditByRecord ON AuditLog (RecordID)")};
}

// Rates per room type, the prices a reservation's rooms were booked at, payments, invoices and
// the hotel's details for its printed papers.
QStringList RatesPaymentsInvoicesTables(TSqlEngine engine)
{
    const TSqlDialect::TColumnTypes type = TSqlDialect::ColumnTypes(engine);
    // Each table but HotelSetting gets an index on its lookup column, RoomTypeID or ReservationID;
    // HotelSetting is keyed by Name. In ReservationRoomPrice, Nights and IsOverride share the
    // integer type %4.
    return {
        QStringLiteral(
            "CREATE TABLE RoomRate (Number %1, RoomTypeID %2 NOT NULL, Weekday %3 NOT NULL DEFAULT 0, "
            "FirstNight %4, LastNight %4, Price %5 NOT NULL DEFAULT 0)")
            .arg(type.AutoKey, type.Text, type.Integer, type.DateTime, type.Number),
        QStringLiteral("CREATE INDEX RoomRateRoomType ON RoomRate (RoomTypeID)"),
        QStringLiteral(
            "CREATE TABLE ReservationRoomPrice (Number %1, ReservationID %2 NOT NULL, RoomID %2 NOT NULL, "
            "FirstNight %3 NOT NULL, Nights %4 NOT NULL, Price %5 NOT NULL, IsOverride %4 NOT NULL DEFAULT "
            "0)")
            .arg(type.AutoKey, type.Text, type.DateTime, type.Integer, type.Number),
        QStringLiteral(
            "CREATE INDEX ReservationRoomPriceReservation ON ReservationRoomPrice (ReservationID)"),
        QStringLiteral(
            "CREATE TABLE ReservationPayment (Number %1, ID %2 NOT NULL UNIQUE, ReservationID %2 NOT NULL, "
            "PayTime %3, PayMethodID %2, PayMethod %2, Amount %4 NOT NULL DEFAULT 0, Note %2, UserName %2, "
            "IsDelete %5 NOT NULL DEFAULT 0)")
            .arg(type.AutoKey, type.Text, type.DateTime, type.Number, type.Integer),
        QStringLiteral("CREATE INDEX ReservationPaymentReservation ON ReservationPayment (ReservationID)"),
        QStringLiteral(
            "CREATE TABLE ReservationInvoice (InvoiceNo %1 NOT NULL PRIMARY KEY, ReservationID %1 NOT NULL, "
            "IssueTime %2, UserName %1)")
            .arg(type.Text, type.DateTime),
        QStringLiteral("CREATE INDEX ReservationInvoiceReservation ON ReservationInvoice (ReservationID)"),
        QStringLiteral("CREATE TABLE HotelSetting (Name %1 NOT NULL PRIMARY KEY, Value %1)").arg(type.Text),
    };
}

} // namespace

const std::vector<TSchemaStep>& SchemaSteps()
{
    // Must stay in ascending version order, because LatestSchemaVersion takes the last entry and
    // ApplySchemaSteps runs them as listed.
    static const std::vector<TSchemaStep> steps{
        {2, "The database records its schema version", SchemaVersionTable},
        {3, "The audit trail: who changed what, when, at which desk", AuditLogTable},
        {4, "Rates per room type, the prices rooms were booked at, payments, invoices, the hotel's details",
         RatesPaymentsInvoicesTables},
    };
    return steps;
}

int LatestSchemaVersion()
{
    // With this list it gives 4; an empty list falls back to FirstSchemaVersion.
    return SchemaSteps().empty() ? FirstSchemaVersion : SchemaSteps().back().Version;
}

// Only steps above fromVersion run, in list order. For example, fromVersion 2 runs steps 3 and 4
// and adds two SchemaVersion rows. What happens when a statement fails is left to run.
void ApplySchemaSteps(int fromVersion, TSqlEngine engine, const TSchemaStatementRunner& run)
{
    for (const TSchemaStep& step : SchemaSteps()) {
        if (step.Version <= fromVersion)
            continue;
        for (const QString& statement : step.Statements(engine))
            run(statement, {});
        // The version is recorded after the step's own statements, and for version 2 those
        // statements create SchemaVersion. This order therefore cannot be swapped.
        run(QStringLiteral("Insert Into SchemaVersion(Version, Applied) Values(?, ?)"),
            {step.Version, NowStamp()});
    }
}

// Lists the created tables in step order. With these steps that is SchemaVersion, AuditLog,
// RoomRate, ReservationRoomPrice, ReservationPayment, ReservationInvoice and HotelSetting.
QStringList SchemaStepTables()
{
    // Anchored at the start and case-insensitive, so CREATE INDEX statements never match.
    static const QRegularExpression createTable(QStringLiteral("^CREATE TABLE (\\w+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (const TSchemaStep& step : SchemaSteps()) {
        // The SQLite dialect only supplies the text; the table names are fixed in the statements
        // and don't depend on the engine.
        for (const QString& statement : step.Statements(TSqlEngine::SQLite)) {
            const QRegularExpressionMatch match = createTable.match(statement);
            if (match.hasMatch())
                tables << match.captured(1);
        }
    }
    return tables;
}
