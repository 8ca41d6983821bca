/*
 * Reads and writes the currency symbol through a configuration store, and builds the money display
 * formats from it on every call.
 */
#include "store/ResourceManagerClasses.h"

#include "core/ConfigManagerClasses.h"

namespace {

const QString ConfigSection = QStringLiteral("Config");
const QString CurrencyKey = QStringLiteral("Currency");
const QString DefaultSymbol = QStringLiteral("$");

} // namespace

TResourceManager* ResourceManager = nullptr;

TResourceManager& CurrentResources()
{
    static TResourceManager standIn;
    // The fallback has no store of its own, so every call it serves goes through Config().
    return ResourceManager ? *ResourceManager : standIn;
}

TConfigManager* TResourceManager::Config() const
{
    // Resolved anew on each call, so an instance made before ConfigManager exists uses it once it
    // does. With neither store present, the symbol stays "$" and writes are dropped.
    return FConfig ? FConfig : ConfigManager;
}

QString TResourceManager::GetCurrencySymbol() const
{
    TConfigManager* config = Config();
    return config ? config->ReadString(ConfigSection, CurrencyKey, DefaultSymbol) : DefaultSymbol;
}

void TResourceManager::SetCurrencySymbol(const QString& symbol)
{
    if (TConfigManager* config = Config())
        config->WriteString(ConfigSection, CurrencyKey, symbol);
}

QString TResourceManager::CurrencyDisplayFormat() const
{
    const QString symbol = GetCurrencySymbol();
    // With the symbol "€" this gives "€,0.00;€-,0.00".
    return symbol + QStringLiteral(",0.00;") + symbol + QStringLiteral("-,0.00");
}

QString TResourceManager::TotalDisplayFormat() const
{
    const QString symbol = GetCurrencySymbol();
    return QStringLiteral("Total ") + symbol + QStringLiteral(",0.00;Total ") + symbol +
           QStringLiteral("-,0.00");
}
