// Opening a company database: every failure is one German sentence naming
// the cause, and nothing is created on the way.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <thread>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/db/KWDDatenbank.h"
#include "tests/fixtures/KennwortServer.h"
#include "tests/fixtures/TestDb.h"

namespace {

namespace fs = std::filesystem;

// The message of the refused open; a database that opens is a failure.
std::string Meldung(const std::string& AOrt) {
  try {
    TDbConnection::Open(AOrt);
  } catch (const ECompanyDbError& E) {
    return E.what();
  }
  ADD_FAILURE() << "opened " << AOrt;
  return {};
}

class TDbOeffnenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string Vorlage = (fs::temp_directory_path() / "wws-oeffnen-XXXXXX").string();
    ASSERT_NE(mkdtemp(Vorlage.data()), nullptr);
    FOrdner = Vorlage;
  }
  void TearDown() override { fs::remove_all(FOrdner); }
  fs::path FOrdner;
};

TEST_F(TDbOeffnenTest, MissingFileIsReportedAndNotCreated) {
  const auto Pfad = (FOrdner / "fehlt.db").string();
  EXPECT_EQ(Meldung(Pfad), "Die Firmendatenbank \u201E" + Pfad + "\u201C gibt es nicht.");
  EXPECT_FALSE(fs::exists(Pfad));
  EXPECT_FALSE(fs::exists(Pfad + "-wal"));
}

TEST_F(TDbOeffnenTest, GarbageEmptyFileAndFolderAreNoDatabase) {
  const auto Muell = (FOrdner / "muell.db").string();
  std::ofstream(Muell) << std::string(8192, 'M');
  EXPECT_NE(Meldung(Muell).find("ist keine Firmendatenbank oder ist beschädigt"), std::string::npos);
  EXPECT_EQ(fs::file_size(Muell), 8192u) << "the file is left as it was";

  const auto Leer = (FOrdner / "leer.db").string();
  std::ofstream{Leer};
  EXPECT_NE(Meldung(Leer).find("ist leer"), std::string::npos);
  EXPECT_EQ(fs::file_size(Leer), 0u);

  EXPECT_NE(Meldung(FOrdner.string()).find("keine Firmendatenbank"), std::string::npos);
}

TEST_F(TDbOeffnenTest, CreateMakesANewDatabaseOnlyWhenAsked) {
  const auto Pfad = (FOrdner / "neu.db").string();
  auto Neu = TDbConnection::Open(Pfad, true);
  Neu->ExecScript("CREATE TABLE t (x INTEGER)");
  Neu.reset();
  auto Wieder = TDbConnection::Open(Pfad);
  auto Modus = Wieder->Prepare("PRAGMA journal_mode");
  ASSERT_TRUE(Modus->Step());
  EXPECT_EQ(Modus->ColumnText(0), "wal");
}

// A company is opened only where the company mark is: any other database
// is refused before a byte of it is written (not even its journal mode).
TEST_F(TDbOeffnenTest, CompanyOpenRefusesOtherDatabasesUntouched) {
  auto Bytes = [](const std::string& APfad) {
    std::ifstream Datei(APfad, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(Datei), {});
  };
  const std::vector<std::string> Fremde{
      "PRAGMA journal_mode=DELETE; CREATE TABLE kunden (nr INTEGER)",
      "CREATE TABLE kunden (nr INTEGER)",  // WAL, as this layer creates files
      "PRAGMA journal_mode=DELETE; CREATE TABLE schema_version (part TEXT, version INTEGER);"
      "INSERT INTO schema_version VALUES ('lager', 1)",
  };
  for (size_t I = 0; I < Fremde.size(); ++I) {
    const auto Pfad = (FOrdner / ("fremd" + std::to_string(I) + ".db")).string();
    TDbConnection::Open(Pfad, true)->ExecScript(Fremde[I]);
    const std::string Vorher = Bytes(Pfad);
    try {
      TDbConnection::OpenFirma(Pfad);
      ADD_FAILURE() << "opened " << Pfad;
    } catch (const ECompanyDbError& E) {
      EXPECT_NE(std::string(E.what()).find("keine Firmendatenbank der Warenwirtschaft"), std::string::npos) << E.what();
    }
    EXPECT_TRUE(Bytes(Pfad) == Vorher) << Fremde[I];
    EXPECT_FALSE(fs::exists(Pfad + "-wal")) << Fremde[I];
  }
  const auto Firma = (FOrdner / "firma.db").string();
  SchemaPartEnsure(*TDbConnection::Open(Firma, true), "recordfiles", {{"CREATE TABLE t (x INTEGER)"}});
  auto Offen = TDbConnection::OpenFirma(Firma);
  EXPECT_FALSE(Offen->NurLesen());
  EXPECT_TRUE(DbIstFirma(*Offen));
}

TEST_F(TDbOeffnenTest, NoPermissionIsReported) {
  if (geteuid() == 0) GTEST_SKIP() << "root may read and write every file";
  const auto Pfad = (FOrdner / "gesperrt.db").string();
  TDbConnection::Open(Pfad, true)->ExecScript("CREATE TABLE t (x INTEGER)");
  chmod(Pfad.c_str(), 0400);
  EXPECT_NE(Meldung(Pfad).find("Keine Berechtigung"), std::string::npos);
}

TEST_F(TDbOeffnenTest, CompanyNeedsTheSetting) {
  KWDDatenbank_Set(nullptr);
  const char* Vorher = std::getenv("WWS_DB");
  const std::string Gemerkt = Vorher ? Vorher : "";
  unsetenv("WWS_DB");
  setenv("XDG_CONFIG_HOME", FOrdner.c_str(), 1);  // no config file there either
  try {
    KWDDatenbank();
    ADD_FAILURE() << "opened without WWS_DB";
  } catch (const ECompanyDbError& E) {
    EXPECT_STREQ(E.what(), "Es ist keine Firmendatenbank eingestellt (die Einstellung WWS_DB fehlt).");
  }
  EXPECT_FALSE(KWDDatenbank_Offen());

  TTestDb Db(TDbBackend::SQLite);
  SchemaPartEnsure(*Db.Open(), "recordfiles", {{"CREATE TABLE t (x INTEGER)"}});  // a company carries the mark
  setenv("WWS_DB", Db.Ort().c_str(), 1);
  EXPECT_EQ(KWDDatenbank().Ort(), Db.Ort());
  EXPECT_TRUE(KWDDatenbank_Offen());
  KWDDatenbank_Set(nullptr);
  if (Vorher) setenv("WWS_DB", Gemerkt.c_str(), 1); else unsetenv("WWS_DB");
  unsetenv("XDG_CONFIG_HOME");
}

// Each way a server connection fails is told apart in German, whatever
// language libpq and the server speak: the program's locale and the
// server's lc_messages are both German, then both C. A server of the test's
// own asks for passwords and lets only postgres in; no password ever shows.
TEST(TDbAnmeldungTest, EachConnectionFailureIsNamedInGermanWhateverLanguageLibpqAndTheServerSpeak) {
  if (!std::getenv("WWS_TEST_PG")) GTEST_SKIP() << "WWS_TEST_PG is not set";
  TKennwortServer Server(KENNWORT_SERVER, "richtig");
  ASSERT_TRUE(Server.Laeuft());
  auto Lokal = [&](const std::string& ADb, const std::string& ABenutzer, const std::string& AKennwort) {
    return "postgresql://" + ABenutzer + (AKennwort.empty() ? "" : ":" + AKennwort) + "@/" + ADb +
           "?host=" + Server.Socket();
  };
  struct TFall {
    const char* Name;
    std::string Uri;
    std::string Satz;
  };
  const std::vector<TFall> Faelle = {
      {"unknown host", "postgresql://postgres:Geheim123@nicht-vorhanden.invalid/x", "gibt es nicht: sein Name ist unbekannt"},
      {"refused port", "postgresql://postgres:Geheim123@127.0.0.1:1/x", "weist die Verbindung ab"},
      {"wrong password", Lokal("postgres", "postgres", "Geheim123"), "das Kennwort ist falsch"},
      {"no password", Lokal("postgres", "postgres", ""), "verlangt für \u201Epostgres\u201C ein Kennwort"},
      {"missing database", Lokal("fehlt", "postgres", "richtig"), "\u201Efehlt\u201C gibt es auf dem Datenbankserver"},
      {"no pg_hba entry", Lokal("postgres", "niemand", "Geheim123"), "kein passender Eintrag"},
  };
  const std::string Vorher = std::setlocale(LC_ALL, nullptr);
  for (const char* Sprache : {"de_DE.UTF-8", "C.UTF-8"}) {
    SCOPED_TRACE(Sprache);
    ASSERT_NE(std::setlocale(LC_ALL, Sprache), nullptr) << "scripts/install-deps.sh generates it";
    auto Admin = TDbConnection::Open(Lokal("postgres", "postgres", "richtig"));
    Admin->ExecScript(std::string("ALTER SYSTEM SET lc_messages = '") + Sprache + "'");
    Admin->ExecScript("SELECT pg_reload_conf()");
    for (int Warten = 0; Warten < 100; ++Warten) {  // new sessions take it up once the server has read it
      auto Neu = TDbConnection::Open(Lokal("postgres", "postgres", "richtig"));
      auto S = Neu->Prepare("SELECT current_setting('lc_messages')");
      if (S->Step() && S->ColumnText(0) == Sprache) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (const TFall& F : Faelle) {
      SCOPED_TRACE(F.Name);
      try {
        TDbConnection::Open(F.Uri);
        ADD_FAILURE() << "opened";
      } catch (const ECompanyDbError& E) {
        EXPECT_NE(E.Satz().find(F.Satz), std::string::npos) << E.Satz() << "\n" << E.Technisch();
        EXPECT_EQ(E.Satz().find_first_of("\n\t"), std::string::npos) << E.Satz();
        EXPECT_FALSE(E.Technisch().empty());
        EXPECT_EQ((E.Satz() + E.Technisch()).find("Geheim123"), std::string::npos);
        // The table proves something only where libpq really speaks the language.
        if (F.Name == std::string("refused port")) {
          EXPECT_NE(E.Technisch().find(Sprache[0] == 'd' ? "abgelehnt" : "refused"), std::string::npos) << E.Technisch();
        }
      }
    }
  }
  std::setlocale(LC_ALL, Vorher.c_str());
}

}  // namespace
