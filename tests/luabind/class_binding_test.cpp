// Classes as scripts see them: inheritance, overloads, properties and fields, statics under nested
// namespace tables, constructors, enumerations and constant tables, and the math types.
#include <memory>
#include <string>

#include "lua_fixture.h"

namespace {

class Animal {
public:
    virtual ~Animal() = default;
    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Id() const { return 7; }
    virtual std::string Speak() const { return "..."; }
    static std::string Kingdom() { return "Animalia"; }

    int legs = 4;
    static inline int population = 0;
    static inline const char* kClassTag = "animal";

private:
    std::string name_ = "nobody";
};

class Dog : public Animal {
public:
    std::string Speak() const override { return "woof"; }
    std::string Describe(int) const { return "int"; }
    std::string Describe(double) const { return "number"; }
    std::string Describe(std::string_view) const { return "string"; }
    std::string Describe(int, int) const { return "two ints"; }
    std::string Describe(const Dog&) const { return "dog"; }
};

std::shared_ptr<Animal> MakeAnimal() {
    return std::make_shared<Animal>();
}
std::shared_ptr<Dog> MakeDog() {
    return std::make_shared<Dog>();
}
std::shared_ptr<Dog> MakeNamedDog(std::string name) {
    auto dog = std::make_shared<Dog>();
    dog->SetName(std::move(name));
    return dog;
}
// A free function bound as a method: the object comes first.
std::string Shout(const Animal& self, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += self.Speak() + "!";
    return out;
}

// A process-wide manager reached through a static field, as scripts reach Entry.LuaMgr.
struct Manager {
    int frames = 0;
};
struct EntryPoint {
    static inline std::shared_ptr<Manager> Mgr;
};

enum class Weather { Sunny = 1, Rainy = 2, Stormy = 5 };
Weather Worse(Weather w) {
    return w == Weather::Sunny ? Weather::Rainy : Weather::Stormy;
}

struct Harness {};

// An interface reached at an offset inside its implementation, as entity classes implement theirs.
struct Payload {
    virtual ~Payload() = default;  // polymorphic, so it comes first and INamed sits after it
    double weight = 1.5;
};
struct INamed {
    virtual ~INamed() = default;
    virtual std::string Title() const = 0;
};
struct Named : Payload, INamed {
    std::string Title() const override { return "named " + std::to_string(static_cast<int>(weight)); }
    double Weight() const { return weight; }
};
std::shared_ptr<INamed> MakeNamedAsInterface() {
    return std::make_shared<Named>();
}

struct Placed {
    engine::Vector3 position{1, 2, 3};
};

class ClassBindingTest : public luatest::LuaTest {
protected:
    ClassBindingTest() {
        luabind::Class<Animal>(L(), "Zoo.Animal")
            .Constructor<&MakeAnimal>()
            .Property<&Animal::GetName, &Animal::SetName>("Name")
            .Property<&Animal::Id>("Id")
            .Field<&Animal::legs>("legs")
            .Method<&Animal::Speak>("Speak")
            .Method<&Shout>("Shout")
            .StaticMethod<&Animal::Kingdom>("Kingdom")
            .StaticField<&Animal::population>("population")
            .ReadOnlyStaticField<&Animal::kClassTag>("ClassTag");
        luabind::Class<Dog>(L(), "Zoo.Pets.Dog")
            .Base<Animal>()
            .Constructor<&MakeDog, &MakeNamedDog>()
            .Overloaded<static_cast<std::string (Dog::*)(int) const>(&Dog::Describe),
                        static_cast<std::string (Dog::*)(double) const>(&Dog::Describe),
                        static_cast<std::string (Dog::*)(std::string_view) const>(&Dog::Describe),
                        static_cast<std::string (Dog::*)(int, int) const>(&Dog::Describe),
                        static_cast<std::string (Dog::*)(const Dog&) const>(&Dog::Describe)>("Describe");
        luabind::Class<Manager>(L(), "Manager").Field<&Manager::frames>("frames");
        luabind::Class<EntryPoint>(L(), "Entry").StaticField<&EntryPoint::Mgr>("Mgr");
        luabind::Class<Placed>(L(), "Placed").Field<&Placed::position>("position");
        luabind::Class<Harness>(L(), "Harness")
            .StaticMethod<&Worse>("Worse")
            .StaticMethod<&MakeNamedAsInterface>("MakeNamed");
        luabind::Class<INamed>(L(), "INamed").Method<&INamed::Title>("Title");
        luabind::Class<Named>(L(), "Named").Base<INamed>().Method<&Named::Weight>("Weight");
        luabind::Constants(L(), "Game.Weather")
            .Value("Sunny", Weather::Sunny)
            .Value("Rainy", Weather::Rainy)
            .Value("Stormy", Weather::Stormy);
        luabind::Constants(L(), "EEVT").Value("OnFire", "OnFire").Value("OnHit", "OnHit");
        Animal::population = 0;
        EntryPoint::Mgr.reset();
    }
};

TEST_F(ClassBindingTest, SubclassObjectsHaveTheMembersOfTheirBase) {
    Run("dog = Zoo.Pets.Dog.New('Rex')");
    EXPECT_EQ(Eval<std::string>("dog.Name"), "Rex");
    EXPECT_EQ(Eval<std::string>("dog:Speak()"), "woof");  // virtual dispatch reaches the subclass
    EXPECT_EQ(Eval<std::string>("dog:Shout(2)"), "woof!woof!");
    EXPECT_EQ(Eval<int>("dog.Id"), 7);
    Run("dog.legs = 3; dog.Name = 'Max'");
    auto* dog = luabind::ToObject<Dog>(L(), (lua_getglobal(L(), "dog"), -1));
    lua_pop(L(), 1);
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(dog->legs, 3);
    EXPECT_EQ(dog->GetName(), "Max");
    // A subclass object converts to its base; a base object does not convert to the subclass.
    EXPECT_EQ(Eval<std::string>("Zoo.Animal.Speak(dog)"), "woof");
    EXPECT_NE(ErrorOf("Zoo.Pets.Dog.Describe(Zoo.Animal(), 1)").find("Zoo.Pets.Dog expected, got Zoo.Animal"),
              std::string::npos);
    // Statics of the base are reachable through the subclass table.
    EXPECT_EQ(Eval<std::string>("Zoo.Pets.Dog.Kingdom()"), "Animalia");
    EXPECT_EQ(Eval<std::string>("coroutine.wrap(function() return dog:Speak() end)()"), "woof");

    // A member added to a base after a subclass copied its members is reported, not silently missing.
    luabind::Class<Animal>(L(), "Zoo.Animal").Method<&Animal::Id>("LateId");
    EXPECT_TRUE(
        log.Contains("Zoo.Animal.LateId was added after a subclass copied the members of Zoo.Animal"));
}

TEST_F(ClassBindingTest, InterfaceAtAnOffsetReachesItsImplementation) {
    // Pushed as the interface, the object arrives as its most derived bound class, at the right address.
    Run("n = Harness.MakeNamed()");
    EXPECT_EQ(Eval<std::string>("n:Title()"), "named 1");
    EXPECT_EQ(Eval<double>("n:Weight()"), 1.5);
    lua_getglobal(L(), "n");
    INamed* asInterface = luabind::ToObject<INamed>(L(), -1);
    Named* asImplementation = luabind::ToObject<Named>(L(), -1);
    lua_pop(L(), 1);
    ASSERT_NE(asImplementation, nullptr);
    ASSERT_NE(static_cast<void*>(asInterface), static_cast<void*>(asImplementation));
    EXPECT_EQ(asInterface, static_cast<INamed*>(asImplementation));
    // The same object pushed through either type is one userdata.
    luabind::PushShared(L(), std::shared_ptr<INamed>(std::shared_ptr<Named>(), asImplementation));
    lua_getglobal(L(), "n");
    EXPECT_TRUE(lua_rawequal(L(), -1, -2));
    lua_pop(L(), 2);
}

TEST_F(ClassBindingTest, OverloadsAreChosenByArgumentCountAndType) {
    Run("dog = Zoo.Pets.Dog()");
    struct Case {
        const char* call;
        const char* chosen;
    };
    const Case cases[] = {
        {"dog:Describe(1)", "int"},      {"dog:Describe(1.5)", "number"},    {"dog:Describe(2^53)", "number"},
        {"dog:Describe('x')", "string"}, {"dog:Describe(1, 2)", "two ints"}, {"dog:Describe(dog)", "dog"},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval<std::string>(c.call), c.chosen) << c.call;

    std::string error = ErrorOf("dog:Describe(true, {})");
    EXPECT_NE(error.find("no overload of 'Describe' takes (Zoo.Pets.Dog, boolean, table)"), std::string::npos)
        << error;
    EXPECT_NE(ErrorOf("dog:Describe(1, 2, 3)").find("no overload"), std::string::npos);
}

TEST_F(ClassBindingTest, PropertiesAndFieldsReadWriteAndRefuse) {
    Run("a = Zoo.Animal()");
    struct Case {
        const char* code;
        const char* error;  // part of the message
    };
    const Case refused[] = {
        {"a.Id = 3", "property 'Id' of Zoo.Animal is read-only"},
        {"a.wings = 2", "Zoo.Animal has no field 'wings' to set"},
        {"a.legs = 'many'", "int32 expected, got string"},
        {"a.legs = 2.5", "int32 expected, got float"},
        {"a.Name = {}", "string expected, got table"},
        {"a.Speak(5)", "Zoo.Animal expected, got integer"},
        {"Zoo.Animal.ClassTag = 'x'", "static property 'ClassTag' of Zoo.Animal is read-only"},
    };
    for (const Case& c : refused) {
        std::string error = ErrorOf(c.code);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.code << " gave: " << error;
    }
    EXPECT_EQ(Eval<bool>("a.wings == nil"), true);  // reading an unknown name is nil, as on a table
    EXPECT_EQ(Eval<int>("(function() a.legs = 6.0; return a.legs end)()"), 6);
    EXPECT_EQ(Eval<std::string>("math.type(a.legs)"), "integer");
}

TEST_F(ClassBindingTest, StaticFieldsLiveUnderNestedTablesAndShareTheNativeValue) {
    EXPECT_EQ(Eval<std::string>("type(Zoo.Pets)"), "table");
    Run("Zoo.Animal.population = 12");
    EXPECT_EQ(Animal::population, 12);
    Animal::population = 40;
    EXPECT_EQ(Eval<int>("Zoo.Animal.population"), 40);
    EXPECT_EQ(Eval<std::string>("Zoo.Animal.ClassTag"), "animal");

    // Entry.Mgr: a static field holding a shared manager, read and replaced by scripts.
    EXPECT_EQ(Eval<bool>("Entry.Mgr == nil"), true);
    EntryPoint::Mgr = std::make_shared<Manager>();
    Run("Entry.Mgr.frames = Entry.Mgr.frames + 5");
    EXPECT_EQ(EntryPoint::Mgr->frames, 5);
    Run("saved = Entry.Mgr; Entry.Mgr = nil");
    EXPECT_EQ(EntryPoint::Mgr, nullptr);
    Run("Entry.Mgr = saved");
    ASSERT_NE(EntryPoint::Mgr, nullptr);
    EXPECT_EQ(EntryPoint::Mgr->frames, 5);

    // Class tables stay open for script-side additions that are not bound members.
    Run("function Zoo.Animal.Helper() return 'mine' end");
    EXPECT_EQ(Eval<std::string>("Zoo.Animal.Helper()"), "mine");
}

TEST_F(ClassBindingTest, EnumerationsAndConstantClassesAreReadOnlyTables) {
    EXPECT_EQ(Eval<int>("Game.Weather.Stormy"), 5);
    EXPECT_EQ(Eval<std::string>("math.type(Game.Weather.Rainy)"), "integer");
    EXPECT_EQ(Eval<std::string>("EEVT.OnHit"), "OnHit");
    EXPECT_EQ(Eval<int>("Harness.Worse(Game.Weather.Sunny)"), 2);  // enums cross as integers
    EXPECT_NE(ErrorOf("Game.Weather.Sunny = 9").find("Game.Weather is read-only"), std::string::npos);
    EXPECT_EQ(Eval<int>("Game.Weather.Sunny"), 1);
    EXPECT_EQ(
        Eval<int>("(function() local n = 0 for k, v in pairs(Game.Weather) do n = n + v end return n end)()"),
        8);
    // Reopening adds members without losing the earlier ones.
    luabind::Constants(L(), "Game.Weather").Value("Foggy", 9);
    EXPECT_EQ(Eval<int>("Game.Weather.Foggy + Game.Weather.Sunny"), 10);
}

TEST_F(ClassBindingTest, MathTypesAreValuesWithOperators) {
    struct Case {
        const char* expression;
        bool expected;
    };
    const Case cases[] = {
        {"Vector3(1, 2, 3) + Vector3.New(1, 1, 1) == Vector3(2, 3, 4)", true},
        {"Vector3(1, 2, 3) * 2 == 2 * Vector3(1, 2, 3)", true},
        {"-Vector3(1, 2, 3) == Vector3(-1, -2, -3)", true},
        {"Vector3(4, 0, 0) / 2 == Vector3(2, 0, 0)", true},
        {"Vector3(3, 4, 0).magnitude == 5", true},
        {"Vector3.Dot(Vector3.up, Vector3.right) == 0", true},
        {"Vector3.Cross(Vector3.right, Vector3.up) == Vector3.forward", true},
        {"Quaternion.Euler(0, 90, 0) * Vector3.forward == Vector3.right", true},
        {"Quaternion.identity * Quaternion.identity == Quaternion()", true},
        {"Vector2(1, 2) - Vector2(1, 2) == Vector2.zero", true},
        {"Color(1, 0, 0) == Color.red", true},
        {"Color.red == Color.blue", false},
        {"tostring(Vector3(1, 2.5, -3)) == '(1, 2.5, -3)'", true},
        {"Vector3(1, 2) == Vector3(1, 2, 0)", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval<bool>(c.expression), c.expected) << c.expression;

    // A field of math type is read as a copy: changing the copy leaves the owner alone until assigned back.
    auto placed = std::make_shared<Placed>();
    luabind::PushShared(L(), placed);
    lua_setglobal(L(), "placed");
    Run("placed.position.x = 50");
    EXPECT_FLOAT_EQ(placed->position.x, 1);
    Run("local p = placed.position; p.x = 50; placed.position = p");
    EXPECT_FLOAT_EQ(placed->position.x, 50);
    EXPECT_EQ(Eval<engine::Vector3>("placed.position"), engine::Vector3(50, 2, 3));
}

// A copy that needs no destructor gets no finalizer: with one on every math value a script made, the
// collector fell behind the game's scripts and their memory grew for as long as the game ran.
TEST_F(ClassBindingTest, CopiesWithoutADestructorCarryNoFinalizer) {
    auto hasFinalizer = [&](const std::string& expression) {
        Run("probe = " + expression);
        lua_getglobal(L(), "probe");
        lua_getmetatable(L(), -1);
        lua_getfield(L(), -1, "__gc");
        const bool has = !lua_isnil(L(), -1);
        lua_pop(L(), 3);
        return has;
    };
    EXPECT_FALSE(hasFinalizer("Vector3(1, 2, 3)"));
    EXPECT_FALSE(hasFinalizer("Quaternion.identity"));
    EXPECT_FALSE(hasFinalizer("Color.red"));
    EXPECT_TRUE(hasFinalizer("Zoo.Animal()"));
    EXPECT_TRUE(hasFinalizer("Zoo.Pets.Dog()"));
}

}  // namespace
