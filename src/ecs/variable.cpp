/*
 * Holds one named value, tells listeners about writes and copies the value to storage while that
 * is switched on. Typed setters and arithmetic end in SetValue, which stores, notifies and then
 * saves; SetValueSliently and ReadFromLocalStorage replace the value without notifying or saving.
 * The kind recorded at construction is not changed by any code here, while a write may leave a
 * value of another kind, so the two are checked separately.
 */
#include "ecs/variable.h"

#include <limits>

#include "ecs/module_logs.h"
#include "ecs/storage_adapter.h"
#include "ecs/variable_container.h"

namespace GameMain::ECS {
namespace {

using Operator = Value (*)(const Value& a, const Value& b);

// Integer results wrap on overflow, as the scripts' numbers do; a zero divisor yields 0.
Value AddInt(const Value& a, const Value& b) {
    // Added as unsigned because signed overflow is undefined in C++: 2147483647 + 1 gives
    // -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(a.AsInt32()) + static_cast<uint32_t>(b.AsInt32()));
}
Value SubtractInt(const Value& a, const Value& b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a.AsInt32()) - static_cast<uint32_t>(b.AsInt32()));
}
Value MultiplyInt(const Value& a, const Value& b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a.AsInt32()) * static_cast<uint32_t>(b.AsInt32()));
}
Value DivideInt(const Value& a, const Value& b) {
    // Both special cases must leave before the division, which is undefined for them and on common
    // processors ends the process. Otherwise the quotient is cut toward zero: -7 / 2 gives -3.
    int32_t x = a.AsInt32(), y = b.AsInt32();
    if (y == 0) return int32_t{0};
    if (x == std::numeric_limits<int32_t>::min() && y == -1) return x;  // wraps
    return x / y;
}
Value AddSingle(const Value& a, const Value& b) {
    return a.AsSingle() + b.AsSingle();
}
Value SubtractSingle(const Value& a, const Value& b) {
    return a.AsSingle() - b.AsSingle();
}
Value MultiplySingle(const Value& a, const Value& b) {
    return a.AsSingle() * b.AsSingle();
}
// No zero check as in DivideInt: floating division by zero gives an infinity, or NaN for 0 / 0.
Value DivideSingle(const Value& a, const Value& b) {
    return a.AsSingle() / b.AsSingle();
}
Value AddDouble(const Value& a, const Value& b) {
    return a.AsDouble() + b.AsDouble();
}
Value SubtractDouble(const Value& a, const Value& b) {
    return a.AsDouble() - b.AsDouble();
}
Value MultiplyDouble(const Value& a, const Value& b) {
    return a.AsDouble() * b.AsDouble();
}
Value DivideDouble(const Value& a, const Value& b) {
    return a.AsDouble() / b.AsDouble();
}
Value AddString(const Value& a, const Value& b) {
    return a.ToString() + b.ToString();
}

// The class-wide operator tables, by operation and kind; Int64 and Boolean have none.
Operator FindOperator(int op, ValueKind kind) {
    // Rows are indexed by the numeric value of Arithmetic, columns by the switch below. The enum,
    // these rows and kOperationNames must keep one order, or an operation runs or is logged as
    // another.
    static const Operator kTable[4][3] = {
        {AddInt, AddSingle, AddDouble},
        {SubtractInt, SubtractSingle, SubtractDouble},
        {MultiplyInt, MultiplySingle, MultiplyDouble},
        {DivideInt, DivideSingle, DivideDouble},
    };
    switch (kind) {
        case ValueKind::Int32:
            return kTable[op][0];
        case ValueKind::Single:
            return kTable[op][1];
        case ValueKind::Double:
            return kTable[op][2];
        case ValueKind::String:
            // Strings can only be added, which joins them: "ab" and "cd" give "abcd".
            return op == 0 ? AddString : nullptr;
        default:
            return nullptr;
    }
}

const char* kOperationNames[4] = {"Add", "Subtract", "Multiply", "Divide"};

}  // namespace

// The later initialisers read id_ and value_, not the moved-from parameters. Members are built in
// declaration order, so these two must be declared before the members that use them. With module
// "Bag" and id "gold" the storage key is "Bag.gold"; without an owner it is ".gold".
Variable::Variable(const std::shared_ptr<IVariableContainer>& owner, std::string vId, Value value)
    : id_(std::move(vId)),
      storageKey_(Format("{0}.{1}", {owner ? owner->Module() : std::string(), id_})),
      owner_(owner),
      value_(std::move(value)),
      recordedKind_(value_.kind()),
      recordedClassName_(value_.kind() == ValueKind::Object ? value_.KindName() : std::string()) {}

std::string Variable::RecordedKindName() const {
    // For objects the class name is the kind, so a variable created with an Engine.Color does not
    // match an Engine.Vector3.
    return recordedKind_ == ValueKind::Object ? recordedClassName_ : std::string(KindName(recordedKind_));
}

// Each listener receives value_ as it stands at its turn. Say 1 becomes 2 and the first listener
// writes 3: the nested pass tells the second listener 2 to 3, then the outer pass tells it 1 to 3.
void Variable::Notify(const Value& oldValue) const {
    auto snapshot = listeners_.snapshot();
    if (!snapshot) return;
    for (const auto& listener : *snapshot) {
        // The try is inside the loop so that a throwing listener is logged and the ones after it
        // still run.
        try {
            (*listener)(id_, oldValue, value_);
        } catch (const std::exception& e) {
            ECSLog::Inst().Exception("{0}", {e.what()});
        } catch (...) {
            ECSLog::Inst().Exception("unknown exception in a listener of {0}", {id_});
        }
    }
}

// There is no test for an unchanged value: writing an equal one notifies and saves again.
void Variable::SetValue(const Value& value) {
    // Without listeners the old value is not kept and shared_from_this is not needed.
    if (listeners_.empty()) {
        value_ = value;
        if (isStorage_) WriteToLocalStorage();
        return;
    }
    VariablePtr keep = shared_from_this();  // a listener may remove this variable from its last container
    Value old = std::move(value_);
    value_ = value;
    Notify(old);
    // Saved last, so what is stored is the value left after the listeners ran, including any write
    // of their own.
    if (isStorage_) WriteToLocalStorage();
}

// A variable created empty has no kind to keep, so it takes any typed value without complaint.
void Variable::CheckTypedSet(const char* message, ValueKind kind) {
    // Only reports; the setter stores the value regardless. SetFloat(1.5) on an Int32 variable
    // logs an error and leaves a Single in it, after which Apply refuses arithmetic until an Int32
    // is stored again.
    if (recordedKind_ == ValueKind::Empty || recordedKind_ == kind) return;
    ECSLog::Inst().Error(message, {RecordedKindName(), std::string(KindName(kind)), id_});
}

void Variable::SetInt(int32_t v) {
    CheckTypedSet("SetInt Wrong:Local Type={0}, Value Type={1} Id={2}", ValueKind::Int32);
    SetValue(v);
}
void Variable::SetFloat(float v) {
    CheckTypedSet("SetFloat Wrong:Local Type={0}, Value Type={1} Id={2}", ValueKind::Single);
    SetValue(v);
}
void Variable::SetDouble(double v) {
    CheckTypedSet("SetDouble Wrong:Local Type={0}, Value Type={1} Id={2}", ValueKind::Double);
    SetValue(v);
}
void Variable::SetLong(int64_t v) {
    CheckTypedSet("SetLong Wrong:Local Type={0}, Value Type={1} Id={2}", ValueKind::Int64);
    SetValue(v);
}
void Variable::SetBool(bool v) {
    CheckTypedSet("SetBool Wrong:Local Type={0}, Value Type={1} Id={2}", ValueKind::Boolean);
    SetValue(v);
}
void Variable::SetString(const std::string& v) {
    CheckTypedSet("SetString Wrong:Local Type={0}, Value Type={1} Id={2}", ValueKind::String);
    SetValue(v);
}
void Variable::SetObject(const Value& v) {
    // An empty value is let through without complaint, so SetObject can clear a variable of any
    // kind.
    if (recordedKind_ != ValueKind::Empty && !v.empty()) {
        std::string recorded = RecordedKindName();
        std::string given = v.KindName();
        if (recorded != given)
            ECSLog::Inst().Error("SetObject Wrong:Local Type={0}, Value Type={1} Id={2}",
                                 {recorded, given, id_});
    }
    SetValue(v);
}

// The getters read the value's text as the kind asked for; a value already of that kind reads the same
// without the detour.
int32_t Variable::Int() const {
    if (value_.empty()) return 0;
    if (value_.kind() == ValueKind::Int32) return value_.AsInt32();
    // Conversion goes through text: a Single 2 reads as 2, while 2.5 or True throws FormatError to
    // the caller.
    return ParseInt32(value_.ToString());
}
float Variable::Float() const {
    if (value_.empty()) return 0;
    if (value_.kind() == ValueKind::Single) return value_.AsSingle();
    // A Double too large for a Single does not throw but reads as infinity: 1e300 does.
    return ParseSingle(value_.ToString());
}
double Variable::Double() const {
    if (value_.empty()) return 0;
    if (value_.kind() == ValueKind::Double) return value_.AsDouble();
    return ParseDouble(value_.ToString());
}
int64_t Variable::Long() const {
    if (value_.empty()) return 0;
    if (value_.kind() == ValueKind::Int64) return value_.AsInt64();
    return ParseInt64(value_.ToString());
}
bool Variable::Bool() const {
    if (value_.empty()) return false;
    if (value_.kind() == ValueKind::Boolean) return value_.AsBoolean();
    // The String "true" reads as true, but an Int32 1 has the text "1" and throws FormatError.
    return ParseBoolean(value_.ToString());
}
std::string Variable::String() const {
    return value_.ToString();
}
Value Variable::Object() const {
    return value_;
}

// A mismatch or a missing operator is logged and leaves the value as it was: storing the operator's
// empty result would throw the number away.
VariablePtr Variable::Apply(Arithmetic arithmetic, const Value& value) {
    const int op = static_cast<int>(arithmetic);
    const char* name = kOperationNames[op];
    std::string recorded = RecordedKindName();
    std::string given = value.KindName();
    // Kinds are not converted: adding an Int64 5 to an Int32 variable is refused. Every refusal
    // returns this variable, so a chain of calls goes on with the old value.
    if (recorded != given) {
        ECSLog::Inst().Error("FuncName={0} Wrong:Local Type={1}, Value Type={2}", {name, recorded, given});
        return shared_from_this();
    }
    Operator fn = FindOperator(op, recordedKind_);
    if (!fn) {
        ECSLog::Inst().Error(
            "FuncName={0} Wrong:Value Type's Opterator not exist. LocalType={1}, ValueType={2}",
            {name, recorded, given});
        return shared_from_this();
    }
    // A value stored later through an untyped write may be of another kind than the recorded one.
    if (value_.kind() != recordedKind_) {
        ECSLog::Inst().Error("FuncName={0} Wrong:Local Type={1}, Value Type={2}",
                             {name, value_.KindName(), given});
        return shared_from_this();
    }
    // Goes through SetValue, so a result notifies and saves like any other write. An Int32 10
    // divided by 4 stores 2.
    SetValue(fn(value_, value));
    return shared_from_this();
}

VariablePtr Variable::Add(const Value& value) {
    return Apply(Arithmetic::Add, value);
}
VariablePtr Variable::Subtract(const Value& value) {
    return Apply(Arithmetic::Subtract, value);
}
VariablePtr Variable::Multiply(const Value& value) {
    return Apply(Arithmetic::Multiply, value);
}
VariablePtr Variable::Divide(const Value& value) {
    return Apply(Arithmetic::Divide, value);
}

VariablePtr Variable::SetValueSliently(const Value& value) {
    // With storage on, the stored copy stays behind until the next SetValue or
    // WriteToLocalStorage.
    value_ = value;
    return shared_from_this();
}

VariablePtr Variable::Storage() {
    // Sets the flag only. Nothing is written yet, so a ReadFromLocalStorage right after it still
    // finds the earlier stored value.
    isStorage_ = true;
    return shared_from_this();
}

VariablePtr Variable::Nonstorage() {
    // Stops later saves but leaves what is already stored; DeleteFromLocalStorage removes that.
    isStorage_ = false;
    return shared_from_this();
}

// Without a recorded kind the value's own kind names the data.
VariablePtr Variable::WriteToLocalStorage() {
    // The recorded kind wins over the value's current one because ReadFromLocalStorage parses by
    // the recorded kind. The storage flag is not consulted, so a direct call saves even when it is
    // off.
    std::string kind = recordedKind_ == ValueKind::Empty ? value_.KindName() : RecordedKindName();
    StorageAdapter::WriteObject(storageKey_, kind, value_);
    return shared_from_this();
}

VariablePtr Variable::ReadFromLocalStorage() {
    // Unlike writing, reading depends on the flag, so Storage has to be called first.
    if (!isStorage_) return shared_from_this();
    Value stored = StorageAdapter::ReadObject(storageKey_);
    // With nothing stored, the current value takes the same path and is brought to the recorded
    // kind: a Single 2 in an Int32 variable becomes an Int32 2.
    if (stored.empty()) stored = value_;
    // A stored text that no longer reads as the recorded kind (an edited or damaged store) is reported,
    // and the variable keeps its current value.
    try {
        // Each parse finishes before its assignment, so a throw leaves value_ untouched.
        switch (recordedKind_) {
            case ValueKind::Int32:
                value_ = ParseInt32(stored.ToString());
                break;
            case ValueKind::Single:
                value_ = ParseSingle(stored.ToString());
                break;
            case ValueKind::Double:
                value_ = ParseDouble(stored.ToString());
                break;
            case ValueKind::Int64:
                value_ = ParseInt64(stored.ToString());
                break;
            case ValueKind::Boolean:
                value_ = ParseBoolean(stored.ToString());
                break;
            case ValueKind::String:
                value_ = stored.ToString();
                break;
            default:
                // Recorded as empty or as an object: there is no text form to parse, so the value
                // is taken as read.
                value_ = stored;
                break;
        }
    } catch (const FormatError& e) {
        ECSLog::Inst().Error("ReadFromLocalStorage: key {0} keeps its value: {1}", {storageKey_, e.what()});
    }
    return shared_from_this();
}

VariablePtr Variable::DeleteFromLocalStorage() {
    // The value and the flag stay, so with storage on the next SetValue creates the entry again.
    StorageAdapter::DeleteObject(storageKey_);
    return shared_from_this();
}

bool Variable::Equals(const IVariable& other) const {
    auto* o = dynamic_cast<const Variable*>(&other);
    if (!o || id_ != o->id_) return false;
    // Neither owner ordering before the other means that both share one control block, or that
    // both have none. No owner has to be alive for this test.
    bool sameOwner = !owner_.owner_before(o->owner_) && !o->owner_.owner_before(owner_);
    return sameOwner && value_ == o->value_;
}

}  // namespace GameMain::ECS
