#pragma once

#include <QByteArray>
#include <QString>

// A reservation's card number and security code are stored sealed: authenticated encryption
// (libsodium secretbox, a random nonce per value) with a key that is kept outside the database,
// in the key file "CardData.key" of the data folder (32 random bytes, readable by its owner
// only; a key file readable by others is narrowed when it is read). A copy of the database or
// of a backup without that file gives up no card data.
//
// A stored value is "sbx2:", the key's fingerprint (16 hexadecimal digits of a keyed hash that
// gives nothing of the key away), ":" and the base64 of nonce and ciphertext; "sbx1:" values of
// earlier versions carry no fingerprint. Values stored in clear by older versions are read as
// they are and sealed when the reservation is next saved. A sealed value that cannot be opened
// (the key file is missing or is another one) stays sealed in memory, shows as unavailable and
// is written back unchanged, so that nothing is lost and it opens again once the right key file
// is back.
//
// A key is made only for a database that holds no sealed value yet: a new key beside sealed
// values would split the card data between two keys, each opening only part of it.
class TCardDataCipher {
public:
    // Why values cannot be sealed now.
    enum class TKeyProblem {
        None,
        Missing,    // no key file, and the database holds values sealed with one
        Wrong,      // the key file is not the key the stored values were sealed with
        Unreadable, // the key file cannot be read as a key, or no key file can be made
    };

    // On the key file of the data folder (ConfigManager's).
    TCardDataCipher();
    explicit TCardDataCipher(const QString& keyFile);
    ~TCardDataCipher();
    TCardDataCipher(const TCardDataCipher&) = delete;
    TCardDataCipher& operator=(const TCardDataCipher&) = delete;

    // Whether storing the value needs the key: it is neither empty nor sealed already.
    static bool NeedsSealing(const QString& value);
    // Gets the key ready for sealing. storedSealedValue is any sealed value the database holds
    // (empty when it holds none): with one, the key must be the one it was sealed with and no
    // new key is made.
    TKeyProblem PrepareKey(const QString& storedSealedValue);

    // The stored form of a value: empty stays empty, a value that is sealed already stays as it
    // is, anything else is sealed with the key. Raises EAppError when the key is not ready
    // (PrepareKey), rather than store the value in clear.
    QString Seal(const QString& value);
    // The value as the program uses it: clear text as stored, a sealed value opened with the key,
    // or the sealed value itself when it cannot be opened.
    QString Open(const QString& stored);

    // Whether the value is in the sealed form: a value that Open could not open is.
    static bool IsSealed(const QString& value);
    static QString KeyFileName();
    QString KeyFile() const { return FKeyFile; }

private:
    // Reads the key file once; false when there is none or it is not a key.
    bool LoadKey();
    // Makes a new key file, owner-only, unless another program made one meanwhile.
    void CreateKey();
    // The fingerprint of the loaded key.
    QString Fingerprint() const;

    QString FKeyFile;
    QByteArray FKey;
    bool FKeyLoaded = false;
};
