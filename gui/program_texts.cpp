// The program's own words beside the numbered text tables. Where a table already holds the
// word (151 "Save", 65 "Cancel") the callers take it from there; these are the rest.
#include "gui/program_texts.h"

#include "gui/text_tables.h"

namespace {

// Looks up a fixed text by its enumerator and a language. The enumerator's value is the row in one
// constant table, and the resolved language picks the column. The short form passes the active
// language to the long form, so both share the same range check and fallback. The results point to
// string literals, which callers must not free.
struct Translations {
  // The rows are filled by position and the four fields have one type, so reordering them would
  // swap languages without a compile error.
  const char16_t* german;
  const char16_t* english;
  const char16_t* french;
  const char16_t* italian;
};

// In the order of ProgramText.
const Translations entries[] = {
    {u"Speichern unter", u"Save as", u"Enregistrer sous", u"Salva con nome"},
    {u"Öffnen", u"Open", u"Ouvrir", u"Apri"},
    {u"Ordner:", u"Folder:", u"Dossier\u00A0:", u"Cartella:"},
    {u"Nach oben", u"Up", u"Remonter", u"Su"},
    {u"Name:", u"Name:", u"Nom\u00A0:", u"Nome:"},
    {u"Alle Dateien", u"All files", u"Tous les fichiers", u"Tutti i file"},
    {u"Der Ordner existiert nicht.", u"The folder does not exist.",
     u"Le dossier n'existe pas.", u"La cartella non esiste."},
    {u"Der Ordner kann nicht gelesen werden: ", u"The folder cannot be read: ",
     u"Impossible de lire le dossier\u00A0: ", u"Impossibile leggere la cartella: "},
    {u"Der Pfad ist zu lang.", u"The path is too long.", u"Le chemin est trop long.",
     u"Il percorso è troppo lungo."},
    {u"Die Datei existiert nicht: ", u"The file does not exist: ",
     u"Le fichier n'existe pas\u00A0: ", u"Il file non esiste: "},
    {u" existiert bereits. Zum Ersetzen erneut auf Speichern klicken.",
     u" exists. Choose Save again to replace it.",
     u" existe déjà. Choisissez à nouveau Enregistrer pour le remplacer.",
     u" esiste già. Scegli di nuovo Salva per sostituirlo."},
    {u" Kontinente", u" Continents", u" Continents", u" Continenti"},
    {u" Länder", u" Countries", u" Pays", u" Paesi"},
    {u"Bytes", u"bytes", u"octets", u"byte"},
    {u"KB", u"KB", u"Ko", u"KB"},
    {u"MB", u"MB", u"Mo", u"MB"},
    {u"GB", u"GB", u"Go", u"GB"},
};
// Catches a missing or surplus row, but not two swapped ones: row 0 has to stay FileSaveAs, row 1
// FileOpen, and so on.
static_assert(sizeof entries / sizeof entries[0] == static_cast<int>(ProgramText::Count),
              "one entry per program text");

}  // namespace

const char16_t* programTextOfLanguage(ProgramText text, int language) {
  const int index = static_cast<int>(text);
  // Count itself and values cast from outside the enum end here instead of reading past the table.
  if (index < 0 || index >= static_cast<int>(ProgramText::Count)) return u"";
  const Translations& e = entries[index];
  switch (languageOf(language)) {
    case UiLanguage::German: return e.german;
    case UiLanguage::French: return e.french;
    case UiLanguage::Italian: return e.italian;
    // English also serves a resolved language that has no case above.
    default: return e.english;
  }
}

// The language is read on each call, so a pointer fetched before a language change still shows the
// old text.
const char16_t* programText(ProgramText text) {
  return programTextOfLanguage(text, activeLanguage);
}
