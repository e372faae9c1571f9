# How often toUTF8File() turns files of few accented letters in otherwise
# ASCII text (menus, settings, CSV, code with comments) back into the text
# written, in many languages and each of their legacy charsets. Such files
# give the detector a handful of bytes to go on; the quick judgement's
# second look weighs its answer against the letters' readings.
#
#   Rscript bench/few-accents.R                 # from the package root
#   LORVANE_BEFORE_LIB=/tmp/lib-main Rscript bench/few-accents.R
#
# With LORVANE_BEFORE_LIB, that library's build is scored beside this one
# (or beside LORVANE_AFTER_LIB's), each in a process of its own. Writes
# bench/few-accents.md.

# The words of each language (written for this benchmark), and the legacy
# charsets its files are written in; a charset that cannot hold a word
# leaves that file out.
languages <- list(
  Dutch = list(c("Kopiëren", "Opslaan", "Geïnstalleerd", "Voorbeeld", "Instellingen"),
               c("ISO-8859-1", "WINDOWS-1252", "ISO-8859-15")),
  Afrikaans = list(c("Stoor lêer", "Maak oop", "Môre", "Wysig", "Hulp"),
                   c("ISO-8859-1", "WINDOWS-1252")),
  Icelandic = list(c("Vista skrá", "Hjálp", "Tól", "Forskeytið", "Þýða"),
                   c("ISO-8859-1", "WINDOWS-1252")),
  Faroese = list(c("Fíla", "Goym", "Hjálp", "Ávís", "Síða"),
                 c("ISO-8859-1", "WINDOWS-1252")),
  Danish = list(c("Åbn", "Gem som", "Søg", "Indstillinger", "Hjælp"),
                c("ISO-8859-1", "WINDOWS-1252", "ISO-8859-15")),
  German = list(c("Öffnen", "Schließen", "Größe", "Ansicht", "Hilfe"),
                c("ISO-8859-1", "WINDOWS-1252", "ISO-8859-15")),
  French = list(c("Fenêtre", "Édition", "Préférences", "Fichier", "Aide"),
                c("ISO-8859-1", "WINDOWS-1252", "ISO-8859-15")),
  Spanish = list(c("Edición", "Añadir", "Archivo", "Ayuda", "Ventana"),
                 c("ISO-8859-1", "WINDOWS-1252", "ISO-8859-15")),
  Portuguese = list(c("Ação", "Opções", "Arquivo", "Ajuda", "Janela"),
                    c("ISO-8859-1", "WINDOWS-1252")),
  Catalan = list(c("Edició", "Visualització", "Obre", "Ajuda", "Finestra"),
                 c("ISO-8859-1", "WINDOWS-1252")),
  Polish = list(c("Zapisz jako", "Wyjście", "Usuń", "Źródło", "Pomoc"),
                c("ISO-8859-2", "WINDOWS-1250")),
  Czech = list(c("Uložit", "Úpravy", "Nápověda", "Soubor", "Okno"),
               c("ISO-8859-2", "WINDOWS-1250")),
  Slovak = list(c("Uložiť", "Nástroje", "Pomocník", "Súbor", "Okno"),
                c("ISO-8859-2", "WINDOWS-1250")),
  Hungarian = list(c("Mentés", "Szerkesztés", "Súgó", "Betűtípus", "Ablak"),
                   c("ISO-8859-2", "WINDOWS-1250")),
  Romanian = list(c("Salvează", "Închide", "Editare", "Fişier", "Ajutor"),
                  c("ISO-8859-2", "WINDOWS-1250")),
  Croatian = list(c("Spremi", "Uređivanje", "Čitač", "Pomoć", "Prozor"),
                  c("ISO-8859-2", "WINDOWS-1250")),
  Lithuanian = list(c("Įrašyti", "Žinynas", "Failas", "Rodinys", "Langas"),
                    c("WINDOWS-1257", "ISO-8859-13")),
  Turkish = list(c("Düzen", "Görünüm", "Yardım", "Kaydet", "Çıkış"),
                 c("ISO-8859-9", "WINDOWS-1254")),
  Greek = list(c("Αρχείο", "Επεξεργασία", "Βοήθεια", "Προβολή", "Έξοδος"),
               c("ISO-8859-7", "WINDOWS-1253")),
  Russian = list(c("Файл", "Правка", "Справка", "Окно", "Выход"),
                 c("WINDOWS-1251", "KOI8-R", "ISO-8859-5", "IBM866", "MAC-CYRILLIC")),
  Ukrainian = list(c("Файл", "Зберегти", "Вікно", "Відкрити", "Їжак"),
                   c("WINDOWS-1251", "KOI8-U", "ISO-8859-5", "MAC-CYRILLIC")),
  Belarusian = list(c("Файл", "Захаваць", "Выйсці", "Даведка", "Адкрыць"),
                    c("WINDOWS-1251", "ISO-8859-5", "MAC-CYRILLIC")),
  Bulgarian = list(c("Файл", "Редактиране", "Изглед", "Помощ", "Изход"),
                   c("WINDOWS-1251", "KOI8-R", "ISO-8859-5", "IBM866"))
)

# Four kinds of file around the words: a menu translation, settings, a CSV
# and code with a comment; each uses two or three of the five words.
kinds <- list(
  menu = function(w) paste0(c(
    "\" Menu translations", "scriptencoding latin1", "",
    "menutrans &File &Bestand", paste0("menutrans &Save\\ As\\.\\.\\. ", gsub(" ", "\\\\ ", w[1])),
    "menutrans &Help &Help", paste0("menutrans &Copy<Tab>\"+y ", gsub(" ", "\\\\ ", w[4])),
    "menutrans E&xit Exit", "let did_menu_trans = 1", ""), collapse = "\n"),
  settings = function(w) paste0(c(
    "[window]", "width = 800", "height = 600", paste0("title = ", w[2]), "",
    "[labels]", paste0("save = ", w[1]), "open = open", paste0("help = ", w[5]),
    "timeout = 30", ""), collapse = "\n"),
  csv = function(w) paste0(c(
    "id,key,label,order", paste0("1,save,\"", w[1], "\",10"), "2,open,open,20",
    paste0("3,view,\"", w[3], "\",30"), "4,exit,exit,40", ""), collapse = "\n"),
  code = function(w) paste0(c(
    "# Settings of the main window", "main_window <- function(width = 800L) {",
    paste0("  # label: ", w[4]), "  list(width = width, height = 600L,",
    paste0("       help = \"", w[5], "\")"), "}", ""), collapse = "\n")
)

score_files <- function(lib, files) {
  script <- tempfile(fileext = ".R")
  result <- tempfile(fileext = ".rds")
  saveRDS(files, paste0(result, ".in"))
  writeLines(c(
    if (nzchar(lib)) sprintf(".libPaths(c(%s, .libPaths()))", deparse(lib)),
    "suppressPackageStartupMessages(library(Lorvane))",
    sprintf("files <- readRDS(%s)", deparse(paste0(result, ".in"))),
    "right <- vapply(seq_len(nrow(files)), function(i) {",
    "  out <- tempfile()",
    "  r <- tryCatch(suppressWarnings(toUTF8File(files$path[i], out)), error = function(e) NULL)",
    "  if (is.null(r) || !file.exists(out)) return(FALSE)",
    "  got <- rawToChar(readBin(out, 'raw', file.size(out))); Encoding(got) <- 'UTF-8'",
    "  unlink(out); identical(got, files$text[i])",
    "}, logical(1))",
    sprintf("saveRDS(right, %s)", deparse(result))), script)
  status <- system2(file.path(R.home("bin"), "Rscript"), script)
  stopifnot(status == 0)
  readRDS(result)
}

work <- tempfile("lorvane-few-accents-")
dir.create(work)
rows <- list()
for (lang in names(languages)) {
  words <- languages[[lang]][[1]]
  for (charset in languages[[lang]][[2]]) for (kind in names(kinds)) {
    text <- kinds[[kind]](words)
    Encoding(text) <- "UTF-8"
    bytes <- iconv(text, "UTF-8", charset, toRaw = TRUE)[[1]]
    if (is.null(bytes)) next
    path <- file.path(work, sprintf("%s-%s-%s.txt", lang, charset, kind))
    writeBin(bytes, path)
    rows[[length(rows) + 1]] <- data.frame(language = lang, charset = charset, kind = kind,
                                           path = path, text = text, accented = sum(bytes >= as.raw(128)))
  }
}
files <- do.call(rbind, rows)
files$after <- score_files(Sys.getenv("LORVANE_AFTER_LIB"), files)
before_lib <- Sys.getenv("LORVANE_BEFORE_LIB")
if (nzchar(before_lib)) files$before <- score_files(before_lib, files)
unlink(work, recursive = TRUE)

by_language <- do.call(rbind, lapply(split(files, factor(files$language, names(languages))), function(d)
  data.frame(language = d$language[1], files = nrow(d), before = if (is.null(d$before)) NA else sum(d$before),
             after = sum(d$after), accented = paste(range(d$accented), collapse = "-"))))
fmt_row <- function(...) paste0("| ", paste(..., sep = " | "), " |")
md <- c("# toUTF8File() on files of few accented letters", "",
        sprintf("%d files: %d languages, %d kinds (menu, settings, CSV, code), each language in its legacy charsets; made by bench/few-accents.R. A file is right when its UTF-8 output is exactly the text written.",
                nrow(files), length(languages), length(kinds)), "",
        "| language | files | non-ASCII bytes | right before | right after |", "|---|---:|---:|---:|---:|",
        with(by_language, fmt_row(language, files, accented, before, after)),
        fmt_row("**all**", nrow(files), "", if (is.null(files$before)) NA else sum(files$before), sum(files$after)))
if (!is.null(files$before)) {
  changed <- files[files$before != files$after, c("language", "charset", "kind", "before", "after")]
  if (nrow(changed)) md <- c(md, "", "Files whose result changed:", "",
                             "| language | charset | kind | before | after |", "|---|---|---|---|---|",
                             with(changed, fmt_row(language, charset, kind, before, after)))
}
writeLines(md, file.path("bench", "few-accents.md"))
cat(md, sep = "\n")
