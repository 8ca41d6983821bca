// The data manager's users and login.
#include "store/FrameManagerClasses.h"

#include "core/AppErrors.h"
#include "core/MainDM.h"
#include "core/SqlDialect.h"
#include "store/AuditDSClasses.h"
#include "store/FrameManagerSql.h"
#include "store/GUIDUtils.h"
#include "store/PasswordUtils.h"
#include "store/RecordFields.h"
#include "store/SysUserDSClasses.h"
#include "store/TextFilter.h"

using namespace FrameManagerSql;

namespace {

QString PasswordColumn()
{
    return TSqlDialect::QuoteIdentifier(QStringLiteral("Password"));
}

} // namespace

// --- users -----------------------------------------------------------------------------------

TSysUserList* TFrameManager::LoadUsers()
{
    FUsers = std::make_unique<TSysUserList>();
    try {
        Query(QStringLiteral("Select * From SysUser Where IsDelete = 0 ") + TSqlDialect::StoredOrder());
        FillListFromDataSet<TSysUser>(*FUsers, MainQuery());
    } catch (...) {
        // A database that cannot be read is told apart only by having no users.
    }
    if (FUsers->Count() == 0) {
        // A database or server that would not open says why in its own words.
        const QString reason = MainDataModule->Connected() ? QString() : MainDataModule->LastConnectError();
        throw EDatabaseError(reason.isEmpty() ? QStringLiteral("database error")
                                              : QStringLiteral("database error\n\n") + reason);
    }
    return FUsers.get();
}

TSysUser* TFrameManager::CurrentUser() const
{
    return FCurrentUser.get();
}

TSysUserList* TFrameManager::Users() const
{
    return FUsers.get();
}

QString TFrameManager::Login(const QString& userID, const QString& password)
{
    try {
        Query(QStringLiteral("Select * From SysUser Where IsDelete = 0 And ID = ? "), {TextValue(userID)});
        if (MainQuery().RecordCount() == 1) {
            TSysUser user;
            user.LoadFromDataSet(MainQuery());
            if (PasswordMatches(user.Password(), password)) {
                UpgradeStoredPassword(user, password);
                FCurrentUser->Assign(user);
                return userID;
            }
        }
    } catch (...) {
        // A failed login is an empty result, whatever the cause.
    }
    return QString();
}

// An old digest, or a hash of a lower cost, is replaced now that the password is known. The
// stored value is part of the condition, so a change made meanwhile elsewhere is kept. The login
// itself does not depend on it: a database that cannot be written still lets the user in.
void TFrameManager::UpgradeStoredPassword(TSysUser& user, const QString& password)
{
    if (!PasswordNeedsRehash(user.Password()))
        return;
    try {
        const QString hash = PasswordHash(password);
        Execute(QStringLiteral("Update SysUser Set %1 = ? Where ID = ? And %1 = ? ").arg(PasswordColumn()),
                {hash, TextValue(user.ID()), TextValue(user.Password())});
        user.SetPassword(hash);
    } catch (...) {
        // The old form keeps working; the next login tries again.
    }
}

void TFrameManager::ChangePassword(const QString& oldPassword, const QString& newPassword)
{
    Query(QStringLiteral("Select %1 From SysUser Where IsDelete = 0 And ID = ? ").arg(PasswordColumn()),
          {TextValue(FCurrentUser->ID())});
    if (MainQuery().RecordCount() != 1 ||
        !PasswordMatches(MainQuery().FieldAsString(QStringLiteral("Password")), oldPassword))
        throw EAppError(QString());
    MainQuery().Close();
    TTransaction transaction(*MainDataModule);
    Execute(QStringLiteral("Update SysUser Set %1 = ? Where ID = ? ").arg(PasswordColumn()),
            {PasswordHash(newPassword), TextValue(FCurrentUser->ID())});
    // That it changed, never what it is.
    Audit(QLatin1String(AuditAction::PasswordChanged), QStringLiteral("User"), FCurrentUser->ID(),
          FCurrentUser->Name());
    transaction.Commit();
}

// The filters of the lists are matched here rather than by the database, whose LIKE ignores the
// case of A to Z only.
void TFrameManager::LoadUserList(TSysUserList& list, const QString& filter)
{
    const TTextFilter nameFilter(filter);
    Query(QStringLiteral("Select * From SysUser Where IsDelete = 0 ") + TSqlDialect::StoredOrder());
    FillListFromDataSet<TSysUser>(list, MainQuery(),
                                  [&](const TSysUser& user) { return nameFilter.Matches(user.Name()); });
}

bool TFrameManager::UserNameExists(const QString& id, const QString& name)
{
    return HasRows(*this,
                   QStringLiteral("Select ID From SysUser Where IsDelete = 0 And ID <> ? And Name = ? "),
                   {TextValue(id), TextValue(name)});
}

void TFrameManager::SaveUser(TSysUser& user)
{
    if (user.ID().isEmpty())
        user.SetID(NewGUIDString());
    TTransaction transaction(*MainDataModule);
    const TRecordChanges changes =
        WriteRecord(*this, QStringLiteral("SysUser"),
                    QStringLiteral("Select * From SysUser Where IsDelete = 0 And ID = ? "), user.ID(),
                    {Text("ID", user.ID()), Text("Name", user.Name()), Text("Code", user.Code()),
                     Text("Password", user.Password()), Text("Phone", user.Phone()),
                     Integer("Status", user.Status()), Integer("RoleID", user.RoleID())});
    AuditRecordSaved(QStringLiteral("User"), user.ID(), user.Name(), changes);
    transaction.Commit();
}

void TFrameManager::DeleteUser(const QString& id)
{
    TTransaction transaction(*MainDataModule);
    AuditDeleted(QStringLiteral("User"), QStringLiteral("SysUser"), QStringLiteral("Name"), id);
    Execute(QStringLiteral("Update SysUser Set IsDelete = 1 Where ID = ? "), {TextValue(id)});
    transaction.Commit();
}

bool TFrameManager::OtherAdministratorExists(const QString& id)
{
    return HasRows(*this,
                   QStringLiteral("Select ID From SysUser Where IsDelete = 0 And RoleID = ? And Status = 1 "
                                  "And ID <> ? "),
                   {TSysUser::AdministratorRole, TextValue(id)});
}
