#pragma once

#include <QString>
#include <memory>
#include <vector>

// What a THashTable stores: the table owns its values and frees them through this base.
class THashValue {
public:
    virtual ~THashValue() = default;
};

// A string-keyed hash table with chained buckets. Keys compare exactly (case matters). Adding a
// key that is already present does not replace it: the new entry is put in front of the first
// equal one and shadows it for Get. The table starts with 32 buckets and grows by four each time
// the number of entries reaches the number of buckets; growing re-inserts the entries by the same
// rule, so two entries with the same key change places. There is no removal of single entries.
class THashTable {
public:
    static constexpr int InitialCapacity = 32;

    THashTable();
    ~THashTable();
    THashTable(const THashTable&) = delete;
    THashTable& operator=(const THashTable&) = delete;

    // Takes ownership of value (which may be null).
    void Add(const QString& key, THashValue* value);
    void Add(const QString& key, std::unique_ptr<THashValue> value);
    // The value of the first entry with the key, or null.
    THashValue* Get(const QString& key) const;
    // Frees every entry and value; the number of buckets stays.
    void Clear();

    int Count() const { return FCount; }
    int Capacity() const { return FCapacity; }

    // h = h * 5 + byte * 37 over the key's UTF-8 bytes, in 32 bits with wrap-around.
    static quint32 Hash(const QString& key);
    // The smallest power of two strictly greater than n (n > 0).
    static int CapacityFor(int n);

private:
    struct TNode;

    TNode** FindLink(std::vector<TNode*>& buckets, const QString& key, quint32 hash) const;
    void Insert(std::vector<TNode*>& buckets, TNode* node) const;
    void Resize(int n);
    void FreeNodes();

    int FCount = 0;
    int FCapacity = 0;
    int FMask = 0;
    std::vector<TNode*> FBuckets;
};
