// Field definitions and the reading and writing of a record's values.

#include "engine/fields.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/base.h"
#include "engine/field_descs.h"
#include "engine/messages.h"
#include "engine/secure_buffer.h"
#include "platform/error.h"
#include "platform/locale.h"

namespace corvane {
namespace {

// Values are copied to and from the value area byte for byte with memcpy, so the layout is
// little-endian; a big-endian build fails here instead of reading values reversed.
static_assert(std::endian::native == std::endian::little,
              "values are kept in the value area in their in-memory form");

// Reads the 4-byte length prefix of a variable value; the caller ensures that at + 4 is within the
// area.
std::uint32_t ReadLength(const std::string& area, std::size_t at) {
  std::uint32_t value = 0;
  std::memcpy(&value, area.data() + at, 4);
  return value;
}

// The length is cut to 32 bits; the caller ensures 4 bytes exist at `at`.
void WriteLength(std::string& area, std::size_t at, std::size_t length) {
  const auto value = static_cast<std::uint32_t>(length);
  std::memcpy(area.data() + at, &value, 4);
}

template <class T>
std::string BytesOf(T value) {
  // The in-memory bytes of the value: int32 5 gives "\x05\0\0\0".
  std::string bytes(sizeof value, '\0');
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

template <class T>
T ValueOf(std::string_view bytes) {
  T value{};
  // Copies at most bytes.size() bytes, so short input leaves the high bytes zero (empty input
  // gives 0), and long input uses only the first sizeof(T) bytes.
  std::memcpy(&value, bytes.data(), std::min(sizeof value, bytes.size()));
  return value;
}

// Optional sign, then digits up to the first other character; 0 without digits.
std::int32_t LenientInteger(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), std::int64_t{1} << 31);
  if (negative) value = -value;
  // With the cap, "-99999999999" clamps to INT32_MIN and "99999999999" to INT32_MAX; "12ab" gives
  // 12, and "-" or "abc" give 0.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// The short date of a serial; empty for one that is no valid date, so that a
// damaged value still reads.
std::string DateText(double serial) {
  try {
    return FormatShortDate(serial);
  } catch (const TError&) {
    return {};
  }
}

// Replaces every occurrence of `from`, not only the first.
std::string WithSeparator(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

// Raises a field's ConversionDepth for its lifetime.
class TConversionScope {
 public:
  // While the depth is above zero, SetRawValue skips BeginModify and does not count a change of
  // length alone as a change.
  explicit TConversionScope(TPwdField& field) : field_(field) { ++field_.ConversionDepth; }
  // The destructor also runs when SetAsString throws, so the depth always returns to its earlier
  // value.
  ~TConversionScope() { --field_.ConversionDepth; }
  TConversionScope(const TConversionScope&) = delete;
  TConversionScope& operator=(const TConversionScope&) = delete;

 private:
  TPwdField& field_;
};

}  // namespace

// Raw, string and any unknown code give 0: those values are stored behind a 4-byte length prefix.
std::int32_t FieldValueSize(std::uint8_t fieldType) {
  switch (fieldType) {
    case kFieldDate: return 8;
    case kFieldInteger: return 4;
    case kFieldFloat: return 8;
    case kFieldGuid: return 16;
    case kFieldCheckbox: return 1;
    default: return 0;
  }
}

bool IsUnloggedKind(std::uint8_t kind) {
  return kind == kKindCreated || kind == kKindModified || kind == kKindModifiedBy;
}

TPwdField::TPwdField(TPwdFieldsList* owner) : Owner(owner) {}

TPwdBase* TPwdField::Base() const { return Owner ? Owner->Base() : nullptr; }

// --- Reading ---

bool TPwdField::ValueHidden() const { return ValueHiddenIn(Owner->CurrentRecord); }

// A null record or ForceReveal shows the value; otherwise HasRights decides, with password-kind
// fields also needing "VM".
bool TPwdField::ValueHiddenIn(const TPwdPassword* record) const {
  if (ForceReveal || !record) return false;
  return !record->HasRights("", true) || (Kind == kKindPassword && !record->HasRights("VM"));
}

TPwdPassword* TPwdField::BoundRecord() const {
  TPwdPassword* record = Owner->CurrentRecord;
  // Offsets counting as many entries as the structure has fields are taken as laid out by it; a
  // null record is returned as it is.
  if (!record || record->ValueOffsets.size() == static_cast<std::size_t>(Owner->Count())) return record;
  // The record may have gone over to another structure (its folder got an
  // own one): then this structure no longer describes its values.
  if (record->EffectiveStructure() != Owner) return nullptr;
  // Rebuilds the record's offsets for this structure, so that callers can index ValueOffsets by
  // Index.
  record->LayoutValues();
  return record;
}

std::string TPwdField::StoredBytes() const {
  TPwdPassword* record = BoundRecord();
  // No usable record reads as zero bytes of the type's size, which is an empty string for variable
  // types.
  if (!record) return std::string(static_cast<std::size_t>(ValueSize()), '\0');
  return BytesIn(*record);
}

std::string TPwdField::BytesIn(const TPwdPassword& record) const {
  const auto size = static_cast<std::size_t>(ValueSize());
  const std::string& area = record.ValueArea;
  std::size_t offset = 0;
  if (record.ValueOffsets.size() == static_cast<std::size_t>(Owner->Count())) {
    offset = static_cast<std::size_t>(record.ValueOffsets[static_cast<std::size_t>(Index)]);
  } else {
    if (record.EffectiveStructure() != Owner) return std::string(size, '\0');
    // Not laid out yet: the offset is the sum of the values before this one.
    for (int i = 0; i < Index && offset <= area.size(); ++i) {
      const std::int32_t fixed = (*Owner)[i]->ValueSize();
      if (fixed > 0) {
        offset += static_cast<std::size_t>(fixed);
      } else {
        // As LayoutValues reads it: a damaged length is cut to what is there.
        std::int64_t length = 0;
        // The length is read as signed so that a high-bit length clamps to 0. With a 10-byte area,
        // offset 0 and a stored length of 100, the length becomes 6 and the offset 10.
        if (offset + 4 <= area.size())
          length = std::clamp<std::int64_t>(static_cast<std::int32_t>(ReadLength(area, offset)), 0,
                                            static_cast<std::int64_t>(area.size() - offset - 4));
        offset += 4 + static_cast<std::size_t>(length);
      }
    }
  }
  if (size > 0) {
    // A fixed value reaching past the area reads as zeros.
    if (offset + size > area.size()) return std::string(size, '\0');
    return area.substr(offset, size);
  }
  if (offset + 4 > area.size()) return {};
  // A missing prefix gives empty text; a stored length is cut to the bytes that follow it.
  const std::size_t length = std::min<std::size_t>(ReadLength(area, offset), area.size() - offset - 4);
  return area.substr(offset + 4, length);
}

std::string TPwdField::TextIn(const TPwdPassword& record) const {
  if (ValueHiddenIn(&record)) return std::string(spwdhiddenvalue);
  std::string bytes = BytesIn(record);
  std::string text = TextOf(bytes);
  // The copy of the bytes is wiped once it is converted, so only the returned text holds the
  // value.
  WipeString(bytes);
  return text;
}

std::string TPwdField::RawValueIn(const TPwdPassword& record) const {
  // Hidden values read as zeros of the fixed size, or as empty for variable types.
  if (ValueHiddenIn(&record)) return std::string(static_cast<std::size_t>(ValueSize()), '\0');
  return BytesIn(record);
}

std::string TPwdField::RevealedTextIn(const TPwdPassword& record) const {
  std::string bytes = BytesIn(record);
  std::string text = TextOf(bytes);
  WipeString(bytes);
  return text;
}

std::string TPwdField::TextOf(std::string_view bytes) const {
  switch (FieldType) {
    case kFieldDate: {
      const double serial = ValueOf<double>(bytes);
      // Serial 0 is the empty date and shows as empty text.
      return serial == 0 ? std::string() : DateText(serial);
    }
    case kFieldInteger: return std::to_string(ValueOf<std::int32_t>(bytes));
    case kFieldFloat:
      return FormatFloat(ValueOf<double>(bytes), DecimalSeparator());
    // Only the byte 1 shows as "+"; 0 and any other byte show as empty.
    case kFieldCheckbox: return ValueOf<std::uint8_t>(bytes) == 1 ? "+" : "";
    // String, raw and guid values are returned as their bytes.
    default: return std::string(bytes);
  }
}

std::string TPwdField::AsString() const {
  if (ValueHidden()) return std::string(spwdhiddenvalue);
  std::string bytes = StoredBytes();
  std::string text = TextOf(bytes);
  WipeString(bytes);
  return text;
}

std::string TPwdField::RevealedText() const {
  std::string bytes = StoredBytes();
  std::string text = TextOf(bytes);
  WipeString(bytes);
  return text;
}

std::string TPwdField::GetRawValue() const {
  if (ValueHidden()) return std::string(static_cast<std::size_t>(ValueSize()), '\0');
  return StoredBytes();
}

// Any non-zero byte is true; a hidden value reads as zeros, so it gives false and 0.
bool TPwdField::AsBoolean() const { return ValueOf<std::uint8_t>(GetRawValue()) != 0; }
double TPwdField::AsDate() const { return ValueOf<double>(GetRawValue()); }
double TPwdField::AsFloat() const { return ValueOf<double>(GetRawValue()); }
std::int32_t TPwdField::AsInteger() const { return ValueOf<std::int32_t>(GetRawValue()); }

// --- Writing ---

void TPwdField::SetAsBoolean(bool value) { SetRawValue(BytesOf<std::uint8_t>(value ? 1 : 0)); }
void TPwdField::SetAsDate(double value) { SetRawValue(BytesOf(value)); }
void TPwdField::SetAsFloat(double value) { SetRawValue(BytesOf(value)); }
void TPwdField::SetAsInteger(std::int32_t value) { SetRawValue(BytesOf(value)); }

void TPwdField::SetAsString(std::string_view text) {
  switch (FieldType) {
    case kFieldDate:
      // Empty or unparsable text stores serial 0, which reads back as an empty date.
      SetAsDate(text.empty() ? 0 : ParseShortDate(text).value_or(0));
      break;
    case kFieldInteger: SetAsInteger(LenientInteger(text)); break;
    case kFieldFloat:
      SetAsFloat(ParseFloat(text, DecimalSeparator()).value_or(0));
      break;
    // Only text whose leading digits give a non-zero number, such as "1" or "-3", stores 1.
    case kFieldCheckbox: SetAsBoolean(!text.empty() && LenientInteger(text) != 0); break;
    // Variable types store the text unchanged; a guid field is padded or cut to 16 bytes by
    // SetRawValue.
    default: SetRawValue(text); break;
  }
}

void TPwdField::SetRawValue(std::string_view data, std::int32_t fixedLength) {
  TPwdPassword* record = BoundRecord();
  // Writing needs a bound record whose values this structure lays out.
  if (!record) throw TError(std::string(spwdnotineditmode));
  if (ConversionDepth == 0) record->BeginModify();

  std::string& area = record->ValueArea;
  // Valid because BoundRecord has laid the values out.
  const auto offset = static_cast<std::size_t>(record->ValueOffsets[static_cast<std::size_t>(Index)]);
  const auto size = static_cast<std::size_t>(ValueSize());
  const std::size_t prefix = size == 0 ? 4 : 0;
  // The area is grown with zeros so that a length prefix can be read at the offset.
  if (area.size() < offset + prefix) area.resize(offset + prefix, '\0');
  std::size_t oldLength;
  // An explicit fixedLength replaces the length taken from the type or the prefix; a prefix length
  // is cut to the bytes present.
  if (fixedLength >= 0)
    oldLength = static_cast<std::size_t>(fixedLength);
  else if (size > 0)
    oldLength = size;
  else
    oldLength = std::min<std::size_t>(ReadLength(area, offset), area.size() - offset - 4);
  if (area.size() < offset + prefix + oldLength) area.resize(offset + prefix + oldLength, '\0');

  std::string value(data);
  // Fixed types are padded or cut to their size: "ab" on an integer field stores 'a', 'b', 0, 0.
  if (size > 0) value.resize(size, '\0');
  const std::string_view oldValue(area.data() + offset + prefix, oldLength);
  // Zero bytes past the shorter value count as equal, so that a length
  // change alone shows only outside a conversion.
  const std::size_t common = std::min(oldValue.size(), value.size());
  // An old "ab" against a new "ab\0" compares as equal here, so it counts as changed only outside
  // a conversion.
  bool differs = oldValue.substr(0, common) != std::string_view(value).substr(0, common);
  const std::string_view longer = oldValue.size() > value.size() ? oldValue : std::string_view(value);
  differs = differs || longer.substr(common).find_first_not_of('\0') != std::string_view::npos;
  const bool changed = differs || (ConversionDepth == 0 && oldLength != value.size());

  // The old text is read before the replace, for the change log.
  std::string oldText = changed ? RevealedText() : std::string();
  area.replace(offset + prefix, oldLength, value);
  if (prefix) WriteLength(area, offset, value.size());
  const auto delta = static_cast<std::int64_t>(value.size()) - static_cast<std::int64_t>(oldLength);
  // Later values move by the change in size: when a value grows from 3 to 7 bytes, each following
  // offset rises by 4.
  if (delta != 0)
    for (std::size_t i = static_cast<std::size_t>(Index) + 1; i < record->ValueOffsets.size(); ++i)
      record->ValueOffsets[i] = static_cast<std::int32_t>(record->ValueOffsets[i] + delta);
  WipeString(value);

  if (changed) {
    TPwdBase* base = record->GetBase();
    if (base) base->SetModified(true);
    // Created, modified and modified-by values are left out of the stamp and the log.
    if (!IsUnloggedKind(Kind)) {
      record->EnsureStamp();
      // Read after the replace, so it shows the stored form of the new value.
      std::string newText = RevealedText();
      if (base) base->LogChange(*record, TChangeKind::Update, Number, oldText, newText);
      WipeString(newText);
    }
  }
  WipeString(oldText);
}

// --- Default value ---

void TPwdField::SetDefaultValue(const std::string& text) {
  // Dates and floats are stored as numbers with '.', so the default reads the same under any
  // locale.
  std::string neutral = text;
  if (!text.empty()) {
    const char separator = DecimalSeparator();
    std::optional<double> number;
    switch (FieldType) {
      case kFieldDate:
        number = ParseShortDate(text);
        if (!number) throw TError(std::string(spwdinvalidfieldvalue));
        neutral = FormatFloat(*number, '.');
        break;
      case kFieldInteger: {
        // Strict, unlike LenientInteger: "12ab" throws here.
        const auto value = ParseInteger(text);
        if (!value) throw TError(std::string(spwdinvalidfieldvalue));
        neutral = std::to_string(*value);
        break;
      }
      case kFieldFloat:
        number = ParseFloat(text, separator);
        if (!number) throw TError(std::string(spwdinvalidfieldvalue));
        neutral = FormatFloat(*number, '.');
        break;
      default: break;
    }
  }
  // An unchanged neutral form neither marks the database modified nor logs.
  if (neutral == DefaultValue) return;
  DefaultValue = neutral;
  DefinitionChanged();
  LogDefinitionChange(Name, Name);
}

std::string TPwdField::DefaultValueText() const {
  const char separator = DecimalSeparator();
  switch (FieldType) {
    case kFieldDate: {
      if (DefaultValue.empty()) return {};
      const auto serial = ParseFloat(DefaultValue, '.');
      // A stored serial that does not parse or format gives empty text.
      return serial ? DateText(*serial) : std::string();
    }
    case kFieldFloat:
      // An empty float default shows as "0"; a stored "1.5" with a ',' separator shows "1,5".
      return DefaultValue.empty() ? "0" : WithSeparator(DefaultValue, '.', separator);
    default: return DefaultValue;
  }
}

// --- Definition ---

std::uint8_t TPwdField::EffectiveCategory() {
  const std::size_t sections = Owner->Sections.size();
  // With two sections, category 5 is lowered and stored as 1; with no sections it is left as it
  // is.
  if (sections > 0 && Category >= sections) Category = static_cast<std::uint8_t>(sections - 1);
  return Category;
}

void TPwdField::SetSystemDescription() {
  if (Kind >= kKindCreated) Description = std::string(SystemKindDescription(Kind));
}

void TPwdField::DefinitionChanged() {
  Owner->InvalidateCaches();
  if (TPwdBase* base = Base()) base->SetModified(true);
}

void TPwdField::LogDefinitionChange(const std::string& oldText, const std::string& newText) {
  TPwdFolder* folder = Owner->OwnerFolder;
  TPwdBase* base = Base();
  // Nothing is logged for a free structure, without a database, or while the database loads.
  if (!folder || !base || base->IsLoading()) return;
  // Once per folder operation stamp: further changes in the same operation add no entry, while a
  // null stamp always logs.
  if (!LastLogStamp.IsNull() && LastLogStamp == folder->OperationStamp) return;
  base->LogChange(*folder, TChangeKind::Update, -4, oldText, newText, Guid);
  LastLogStamp = folder->OperationStamp;
}

void TPwdField::SetName(const std::string& name) {
  if (name == Name) return;
  const std::string oldName = Name;
  Name = name;
  DefinitionChanged();
  LogDefinitionChange(oldName, name);
}

void TPwdField::SetFieldType(std::uint8_t fieldType) {
  if (fieldType == FieldType) return;
  // A free structure (no owner folder) needs no rights check.
  if (Owner->OwnerFolder) Owner->OwnerFolder->RequireRights("A");
  const std::uint8_t oldType = FieldType;
  Owner->ForEachRecord([&](TPwdPassword& record) {
    // Each pass leaves the new type set, so the old type is restored before the value is read with
    // it.
    FieldType = oldType;
    // Binding makes the record current, so that RevealedText and SetAsString act on it.
    record.Bind();
    std::string text = RevealedText();
    // The old value makes room for an empty value of the new type, which
    // then receives the old text.
    const auto offset = static_cast<std::size_t>(record.ValueOffsets[static_cast<std::size_t>(Index)]);
    // The value ends at the next field's offset, or at the end of the area for the last field.
    const std::size_t end = static_cast<std::size_t>(Index) + 1 < record.ValueOffsets.size()
                                ? static_cast<std::size_t>(record.ValueOffsets[static_cast<std::size_t>(Index) + 1])
                                : record.ValueArea.size();
    const auto newSize = static_cast<std::size_t>(FieldValueSize(fieldType));
    const std::size_t emptySize = newSize > 0 ? newSize : 4;
    // The whole old value, prefix included, becomes the empty value of the new type: a 7-byte
    // string "abc" turned date becomes 8 zeros, so delta is +1.
    record.ValueArea.replace(offset, end - offset, emptySize, '\0');
    const auto delta = static_cast<std::int64_t>(emptySize) - static_cast<std::int64_t>(end - offset);
    for (std::size_t i = static_cast<std::size_t>(Index) + 1; i < record.ValueOffsets.size(); ++i)
      record.ValueOffsets[i] = static_cast<std::int32_t>(record.ValueOffsets[i] + delta);
    FieldType = fieldType;
    // Keeps SetRawValue from calling BeginModify and from treating the size change alone as a
    // change.
    TConversionScope conversion(*this);
    // The old text is parsed by the new type: string "12ab" converted to integer stores 12.
    SetAsString(text);
    WipeString(text);
  });
  // Set again here for a structure without records.
  FieldType = fieldType;
  DefinitionChanged();
  LogDefinitionChange(Name, Name);
}

void TPwdField::SetKind(std::uint8_t kind) {
  if (kind == Kind) return;
  if (Owner->OwnerFolder) Owner->OwnerFolder->RequireRights("A");
  Kind = kind;
  // Only system kinds replace the description; other kinds keep theirs.
  SetSystemDescription();
  DefinitionChanged();
  LogDefinitionChange(Name, Name);
}

void TPwdField::SetCategory(std::uint8_t category) {
  if (category == Category) return;
  Category = category;
  DefinitionChanged();
  LogDefinitionChange(Name, Name);
}

void TPwdField::SetDescription(const std::string& text) {
  if (text == Description) return;
  Description = text;
  DefinitionChanged();
  LogDefinitionChange(Name, Name);
}

void TPwdField::SetPredefinedValues(const std::string& text) {
  if (text == PredefinedValues) return;
  PredefinedValues = text;
  DefinitionChanged();
  LogDefinitionChange(Name, Name);
}

void TPwdField::SetPosition(std::int32_t position) {
  if (position == Position) return;
  Position = position;
  DefinitionChanged();
  LogDefinitionChange(Name, Name);
}

void TPwdField::SetColumnPosition(std::int32_t position) {
  const std::int32_t from = ColumnPosition;
  if (position == from) return;
  for (int i = 0; i < Owner->Count(); ++i) {
    TPwdField& other = *(*Owner)[i];
    if (&other == this) continue;
    // Moving from 2 to 5 shifts the fields at 3, 4 and 5 down to 2, 3 and 4; moving from 5 to 2
    // shifts those at 2, 3 and 4 up by one.
    if (position > from && other.ColumnPosition > from && other.ColumnPosition <= position)
      --other.ColumnPosition;
    else if (position < from && other.ColumnPosition >= position && other.ColumnPosition < from)
      ++other.ColumnPosition;
  }
  ColumnPosition = position;
  Owner->RebuildColumnMaps();
  if (TPwdBase* base = Base()) base->SetModified(true);
}

void TPwdField::SetColumnVisible(bool visible) {
  if (visible == ColumnVisible) return;
  ColumnVisible = visible;
  Owner->RebuildColumnMaps();
  if (TPwdBase* base = Base()) base->SetModified(true);
}

// The width does not take part in the column maps, so they are not rebuilt.
void TPwdField::SetColumnWidth(std::int32_t width) {
  if (width == ColumnWidth) return;
  ColumnWidth = width;
  if (TPwdBase* base = Base()) base->SetModified(true);
}

// Stored without an equality check and without marking the database modified.
void TPwdField::SetColumnExtra(std::int32_t extra) { ColumnExtra = extra; }

// -1 asks NextFieldNumber for the next free number.
void TPwdField::AssignNewNumber() { Number = Owner->NextFieldNumber(-1); }

}  // namespace corvane
