// The speakers of the story: who shows which portrait, speaks in which voice and colour, appears on the
// big screen or types at a speed of their own.

#include "story/characters.hpp"

namespace story {

namespace {

// Cells are plain C strings so that kRows can be constexpr; an empty cell stands for a column the
// speaker does not set. The rows are initialised by position, so these fields must stay in the
// order of the cells in kRows: swapping two of them would still compile and would mix up, say,
// voices and colours.
struct Row
{
    // Becomes the map key, so it has to be unique: a second row with the same key would replace
    // the first in makeCharacters.
    const char* key;
    const char* portrait;
    const char* voice;
    const char* color;
    const char* picture;
    // A number kept as text like the other cells, for example "50" for junker and "150" for
    // mahobi.
    const char* delay;
    const char* shake;
};

// Tests the pointer before reading the first character, so null and "" both give std::nullopt,
// while "ein" gives an optional holding its own copy of the text. Callers can then tell an unset
// column from a set one without comparing strings.
std::optional<std::string> column(const char* value)
{
    return value && *value ? std::optional<std::string>(value) : std::nullopt;
}

// key, portrait, voice, colour, picture, delay, shake. No speaker sets the blip frequency.
constexpr Row kRows[] = {
    {"amanzi", "amanzi", "rez", "", "", "", ""},
    {"antiein", "antiein", "ein", "anti", "", "", ""},
    {"antilacie", "antilacie", "lacie", "anti", "", "", ""},
    {"antirosie", "antirosie", "rosie", "anti", "", "", ""},
    {"antisarge", "antisarge", "sarge", "anti", "", "", ""},
    {"apex", "", "human", "", "apex", "", ""},
    {"artifact", "", "artifact", "gold", "artifact", "", ""},
    {"barabon", "barabon", "bara", "", "", "", ""},
    {"baradon", "baradon", "bara", "", "", "", ""},
    {"boson", "boson", "nano", "", "", "", ""},
    {"directors", "", "radio", "", "directors", "", ""},
    {"duke", "duke", "nano", "", "", "", ""},
    {"ebuishi", "ebuishi", "sabish", "", "", "", ""},
    {"ein", "ein", "ein", "ein", "", "", ""},
    {"rez", "rez", "rez", "", "", "", ""},
    {"girl", "girl", "girl", "", "", "", ""},
    {"glu", "glu", "nano", "", "", "", ""},
    {"god", "", "god", "god", "", "", ""},
    {"hand", "hand", "hand", "anti", "", "", ""},
    {"holoEbuishi", "", "sabishRadio", "", "ebuishi", "", ""},
    {"holoEin", "", "einRadio", "ein", "ein", "", ""},
    {"holoKaking", "", "radio", "", "kaking", "", ""},
    {"holoLacie", "", "lacieRadio", "lacie", "lacie", "", ""},
    {"holoRosie", "", "rosieRadio", "rosie", "rosie", "", ""},
    {"holoSan", "", "wagooRadio", "", "san", "", ""},
    {"holoSarge", "", "sargeRadio", "sarge", "sarge", "", ""},
    {"human", "", "human", "", "", "", ""},
    {"illi", "illi", "", "", "", "", ""},
    {"infinite", "", "god", "black", "", "", ""},
    {"junker", "junker", "junker", "", "", "50", "10"},
    {"kaking", "kaking", "kaching", "", "", "", ""},
    {"lacie", "lacie", "lacie", "lacie", "", "", ""},
    {"laciefake", "laciefake", "lacie", "lacie", "", "", ""},
    {"mahobi", "", "mahobi", "", "mahobi2", "150", "20"},
    {"mahobiRuined", "", "mahobi", "", "mahobiRuined", "150", "20"},
    {"man", "man", "human", "", "", "", ""},
    {"mu", "mu", "nano", "", "", "", ""},
    {"nano", "nano", "nano", "", "", "", ""},
    {"navcom", "", "human", "", "", "", ""},
    {"null", "null", "null", "null", "", "", ""},
    {"quark", "quark", "nano", "", "", "", ""},
    {"radio", "", "radio", "", "transmission", "", ""},
    {"rosie", "rosie", "rosie", "rosie", "", "", ""},
    {"san", "san", "wagoo", "", "", "", ""},
    {"sarge", "sarge", "sarge", "sarge", "", "", ""},
    {"terraNovan", "", "human", "", "terranova4", "", ""},
    {"xazanda", "xazanda", "xazanda", "", "", "", ""},
    {"yooski", "yooski", "yooski", "", "", "", ""},
};

} // namespace

// Builds a new map on each call and returns it by value. The junker row, for instance, becomes
// portrait and voice "junker", delay "50" and shake "10", with colour, picture and frequency
// absent.
CharacterTable makeCharacters()
{
    CharacterTable table;
    for (const Row& row : kRows)
        table[row.key] = CharacterRow{.portrait = column(row.portrait),
                                      .voice = column(row.voice),
                                      .color = column(row.color),
                                      .picture = column(row.picture),
                                      .delay = column(row.delay),
                                      .frequency = std::nullopt,
                                      .shake = column(row.shake)};
    return table;
}

} // namespace story
