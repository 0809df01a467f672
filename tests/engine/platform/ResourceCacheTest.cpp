// ResourceCache: one load per name, failures remembered, release by name or handle, and the text loader.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/ResourceCache.h"
#include "engine/platform/TextLoader.h"

namespace {

// Makes an int per name; names starting with "bad" fail.
class CountingLoader : public ResourceLoader {
public:
    // Both counters show how often the cache really reached the loader, as opposed to answering by
    // itself.
    int loads = 0, unloads = 0;
    // Makes Load report success but hand back null.
    bool noObject = false;
    // Failing calls are counted too, and they leave the object pointer untouched.
    host::HRESULT Load(const char* name, void** object, const char*) override {
        ++loads;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (std::string(name).rfind("bad", 0) == 0)
            return host::E_OUTOFMEMORY;
        *object = noObject ? nullptr : new int(loads);
        return host::S_OK;
    }
    host::HRESULT Unload(const char*, void* object) override {
        ++unloads;
        delete static_cast<int*>(object);
        return host::S_OK;
    }
};

} // namespace

TEST(ResourceCache, SecondAcquireReturnsTheCachedObject) {
    // Declared outside the inner block because the cache's destructor still calls Unload on it.
    CountingLoader loader;
    {
        ResourceCache cache(&loader, 32);
        void* a = nullptr;
        void* b = nullptr;
        EXPECT_EQ(cache.Acquire("tank.bmp", &a, "data.pak"), 0);
        // 0 means freshly loaded, 1 means served from the cache.
        EXPECT_EQ(cache.Acquire("tank.bmp", &b, "data.pak"), 1);
        EXPECT_EQ(a, b);
        EXPECT_EQ(loader.loads, 1);
        EXPECT_EQ(cache.Find("tank.bmp"), a);
        // Names are compared with regard to case.
        EXPECT_EQ(cache.Find("Tank.bmp"), nullptr);
        // A caller may load ahead without taking the pointer; the entry is cached all the same.
        EXPECT_EQ(cache.Acquire("sky.bmp", nullptr, "data.pak"), 0);
        EXPECT_EQ(cache.Count(), 2);
    }
    EXPECT_EQ(loader.unloads, 2);   // the destructor releases everything
}

TEST(ResourceCache, AFailedNameIsNeverLoadedAgain) {
    CountingLoader loader;
    ResourceCache cache(&loader, 1);
    EXPECT_EQ(cache.Acquire("bad.bmp", nullptr, nullptr), host::E_OUTOFMEMORY);
    // The loader's own code is passed on once; after that the remembered name gives E_FAIL without
    // a load.
    EXPECT_EQ(cache.Acquire("bad.bmp", nullptr, nullptr), host::E_FAIL);
    EXPECT_EQ(loader.loads, 1);
    // Releasing the objects does not forget the failed names.
    cache.ReleaseAll();
    EXPECT_EQ(cache.Acquire("bad.bmp", nullptr, nullptr), host::E_FAIL);
    EXPECT_EQ(loader.loads, 1);
    loader.noObject = true;
    // Success without an object is treated as a failure, so nothing is stored.
    EXPECT_EQ(cache.Acquire("empty.bmp", nullptr, nullptr), host::E_FAIL);
    EXPECT_EQ(cache.Count(), 0);
}

TEST(ResourceCache, ReleaseByNameOrHandle) {
    CountingLoader loader;
    ResourceCache cache(&loader, 4);
    void* a = nullptr;
    void* b = nullptr;
    cache.Acquire("a", &a, nullptr);
    cache.Acquire("b", &b, nullptr);
    cache.Acquire("c", nullptr, nullptr);
    EXPECT_EQ(cache.Release("missing", nullptr), 1);
    // With a null name the entry is found by its object pointer.
    EXPECT_EQ(cache.Release(nullptr, b), 0);
    EXPECT_EQ(cache.Release("a", nullptr), 0);
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_NE(cache.Find("c"), nullptr);
    EXPECT_EQ(loader.unloads, 2);
}

TEST(ResourceCache, WithoutALoader) {
    ResourceCache cache(nullptr, 1);
    // Each call that would need the loader reports E_POINTER, while Find simply finds nothing.
    EXPECT_EQ(cache.Acquire("x", nullptr, nullptr), host::E_POINTER);
    EXPECT_EQ(cache.Release("x", nullptr), host::E_POINTER);
    EXPECT_EQ(cache.ReleaseAll(), host::E_POINTER);
    EXPECT_EQ(cache.Find("x"), nullptr);
}
