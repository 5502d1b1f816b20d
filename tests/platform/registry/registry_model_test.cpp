// The registry against a plain model of itself (a map of folded names) over thousands of random
// creates, writes, queries and edits of the file from outside that take keys and values away:
// whatever tables the registry keeps to find names, its answers are those of the model.
#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

#include "platform/case_fold.h"
#include "platform/registry/internal/reg_text.h"
#include "tests/platform/registry/registry_fixture.h"

namespace {

using Values = std::map<std::u16string, std::pair<DWORD, std::vector<BYTE>>>;

std::u16string Folded(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out) c = FoldCase(c);
    return out;
}

std::string Printable(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

class RegistryModelTest : public RegistryTest {
  protected:
    // Keys as the file names them (folded path below HKEY_CURRENT_USER) and their values.
    std::map<std::u16string, Values> model_;

    // Named, or a key below it is.
    bool Exists(const std::u16string& folded) const {
        if (model_.count(folded)) return true;
        auto below = model_.lower_bound(folded + u"\\");
        return below != model_.end() && below->first.starts_with(folded + u"\\");
    }

    // An edit of the file by another program: it takes away the key, or one of its values.
    void EditFileRemoving(const std::u16string& path, const std::u16string* valueName) {
        regtext::Document doc = regtext::Parse(ReadFile());
        const std::u16string whole = u"HKEY_CURRENT_USER\\" + path;
        auto key = std::find_if(doc.keys.begin(), doc.keys.end(), [&](const regtext::Key& k) {
            return regtext::SameName(k.path, whole);
        });
        ASSERT_NE(key, doc.keys.end()) << Printable(path);
        if (valueName) {
            std::erase_if(key->values, [&](const regtext::Value& v) {
                return regtext::SameName(v.name, *valueName);
            });
        } else {
            doc.keys.erase(key);
        }
        // Through a new file renamed over the old one, as editors save: the registry sees it
        // by its new identity whatever its size and times.
        const std::string text = regtext::Format(doc);
        const std::string temporary = path_ + ".edit";
        std::ofstream(temporary, std::ios::binary | std::ios::trunc) << text;
        ASSERT_EQ(std::rename(temporary.c_str(), path_.c_str()), 0);
    }
};

TEST_F(RegistryModelTest, ThousandsOfRandomCallsAnswerAsTheModel) {
    // Spellings of a few names, under the layer's case rule in every script it folds.
    const std::vector<std::vector<std::u16string>> parts = {
        {u"Alpha", u"ALPHA", u"alpha"}, {u"beta", u"BeTa"},
        {u"ärger", u"ÄRGER"},           {u"γάτα", u"ΓΆΤΑ"},
        {u"жук", u"ЖУК", u"Жук"},       {u"x", u"X"},
    };
    std::vector<std::vector<std::u16string>> names = parts;  // value names: the same and more
    for (int i = 0; i < 10; ++i)
        names.push_back(
            {u"Value" + std::u16string(1, u'0' + i), u"VALUE" + std::u16string(1, u'0' + i)});
    names.push_back({u"", u""});  // the key's default value

    std::mt19937 random(18);
    auto pick = [&](const std::vector<std::vector<std::u16string>>& from) {
        const auto& spellings = from[random() % from.size()];
        return spellings[random() % spellings.size()];
    };
    auto randomPath = [&] {
        std::u16string path = u"Software\\Model";
        const int depth = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < depth; ++i) path += u"\\" + pick(parts);
        return path;
    };
    // Of the keys the model names, one below the session's own key; empty when none is.
    auto namedPath = [&]() -> std::u16string {
        std::vector<std::u16string> below;
        for (const auto& [path, values] : model_)
            if (path != Folded(u"Software\\Model")) below.push_back(path);
        return below.empty() ? std::u16string() : below[random() % below.size()];
    };

    // Writes wait while the session key is open and go out when it closes, so the registry
    // keeps changes of its own over many calls and reads the file back between sessions.
    HKEY session = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Model", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &session, nullptr),
              ERROR_SUCCESS);
    model_[Folded(u"Software\\Model")];

    int created = 0, found = 0, missed = 0, edits = 0;
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        const unsigned what = random() % 100;
        if (what < 3) {  // the session ends (everything is written) or begins
            if (session) {
                ASSERT_EQ(RegCloseKey(session), ERROR_SUCCESS);
                session = nullptr;
            } else {
                ASSERT_EQ(
                    RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Model", 0, KEY_READ, &session),
                    ERROR_SUCCESS);
            }
        } else if (what < 8 && !session) {  // another program takes a key or a value away
            const std::u16string path = namedPath();
            if (path.empty()) continue;
            const Values& values = model_[path];
            if (!values.empty() && random() % 2) {
                auto it = std::next(values.begin(), random() % values.size());
                const std::u16string name = it->first;
                EditFileRemoving(path, &name);
                model_[path].erase(name);
            } else {
                EditFileRemoving(path, nullptr);
                model_.erase(path);
            }
            ++edits;
        } else if (what < 25) {  // create
            const std::u16string path = randomPath();
            const bool existed = Exists(Folded(path));
            HKEY k = nullptr;
            DWORD how = 0;
            ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                      KEY_ALL_ACCESS, nullptr, &k, &how),
                      ERROR_SUCCESS);
            EXPECT_EQ(how, existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY)
                << Printable(path);
            if (!existed) {
                model_[Folded(path)];
                ++created;
            }
            ASSERT_EQ(RegCloseKey(k), ERROR_SUCCESS);
        } else if (what < 45) {  // open
            const std::u16string path = randomPath();
            HKEY k = nullptr;
            const LONG rc = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &k);
            EXPECT_EQ(rc, Exists(Folded(path)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND)
                << Printable(path);
            if (rc == ERROR_SUCCESS) {
                ASSERT_EQ(RegCloseKey(k), ERROR_SUCCESS);
            }
        } else if (what < 70) {  // set a value under a key that exists
            const std::u16string path = random() % 4 ? namedPath() : randomPath();
            if (path.empty() || !Exists(Folded(path))) continue;
            const std::u16string name = pick(names);
            const DWORD type = std::vector<DWORD>{REG_BINARY, REG_DWORD, REG_SZ}[random() % 3];
            std::vector<BYTE> data(random() % 7);
            for (BYTE& b : data) b = static_cast<BYTE>(random());
            ASSERT_EQ(SetValue(path, name, type, data), ERROR_SUCCESS) << Printable(path);
            model_[Folded(path)][Folded(name)] = {type, data};
            DWORD readType = 0;
            std::vector<BYTE> read;
            ASSERT_EQ(GetValue(path, name, &readType, &read), ERROR_SUCCESS);
            EXPECT_EQ(read, data);
        } else {  // query
            const std::u16string path = random() % 4 ? namedPath() : randomPath();
            if (path.empty()) continue;
            const std::u16string name = pick(names);
            DWORD type = 0;
            std::vector<BYTE> data;
            const LONG rc = GetValue(path, name, &type, &data);
            auto key = model_.find(Folded(path));
            const Values* values = key == model_.end() ? nullptr : &key->second;
            auto value = values ? values->find(Folded(name)) : Values::const_iterator();
            if (!values || value == values->end()) {
                EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND) << Printable(path) << " " << Printable(name);
                ++missed;
            } else {
                ASSERT_EQ(rc, ERROR_SUCCESS) << Printable(path) << " " << Printable(name);
                EXPECT_EQ(type, value->second.first);
                EXPECT_EQ(data, value->second.second);
                ++found;
            }
        }
    }
    if (session) {
        ASSERT_EQ(RegCloseKey(session), ERROR_SUCCESS);
    }
    // Every kind of step came often enough to mean something.
    EXPECT_GT(created, 50);
    EXPECT_GT(found, 200);
    EXPECT_GT(missed, 50);
    EXPECT_GT(edits, 20);

    // And the file holds exactly the model, read back as another copy of the program would.
    regtext::Document doc = regtext::Parse(ReadFile());
    std::map<std::u16string, Values> read;
    for (const regtext::Key& k : doc.keys) {
        ASSERT_TRUE(k.path.starts_with(u"HKEY_CURRENT_USER\\"));
        // Each key and each value once: a name the registry failed to find would come twice.
        ASSERT_FALSE(read.count(Folded(std::u16string_view(k.path).substr(18))));
        Values& values = read[Folded(std::u16string_view(k.path).substr(18))];
        for (const regtext::Value& v : k.values) {
            EXPECT_FALSE(values.count(Folded(v.name))) << Printable(k.path);
            values[Folded(v.name)] = {v.type, v.data};
        }
    }
    EXPECT_TRUE(read == model_);
}

}  // namespace
