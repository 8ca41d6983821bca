#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Errors of the program carry a message for the user; what() gives it as UTF-8.
class EAppError : public std::exception {
public:
    explicit EAppError(const QString& message) : FMessage(message), FUtf8(message.toUtf8()) {}
    const char* what() const noexcept override { return FUtf8.constData(); }
    const QString& Message() const { return FMessage; }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// A statement the database rejected, a missing column, or a connection that would not open.
class EDatabaseError : public EAppError {
public:
    using EAppError::EAppError;
};

// Another desk held the database's write lock for longer than a write is willing to wait.
class EDatabaseBusy : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// A unique index refused a row: the database already holds one like it.
class EUniqueViolation : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// The connection to the database server broke. Within a transaction the server has rolled the
// whole transaction back; the connection is made again only when the next one begins.
class EConnectionLost : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// "List index out of bounds (%d)".
class EListError : public EAppError {
public:
    using EAppError::EAppError;
};
