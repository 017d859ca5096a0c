// Opening a company database: every failure is one German sentence naming
// the cause, and nothing is created on the way.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/db/KWDDatenbank.h"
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

class TDbOeffnenPgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* Uri = std::getenv("WWS_TEST_PG");
    if (!Uri) GTEST_SKIP() << "WWS_TEST_PG is not set";
    FServer = Uri;
  }
  std::string FServer;
};

TEST_F(TDbOeffnenPgTest, ServerErrorsAreGermanAndHideThePassword) {
  const auto Unerreichbar = Meldung("postgresql://postgres:Geheim123@127.0.0.1:1/postgres?connect_timeout=3");
  EXPECT_NE(Unerreichbar.find("nicht erreichbar"), std::string::npos) << Unerreichbar;
  EXPECT_EQ(Unerreichbar.find("Geheim123"), std::string::npos) << Unerreichbar;

  const auto Fehlt = Meldung(TTestDbUriMitDatenbank(FServer, "wws_gibt_es_nicht"));
  EXPECT_NE(Fehlt.find("\u201Ewws_gibt_es_nicht\u201C gibt es auf dem Datenbankserver"), std::string::npos) << Fehlt;

  // The test server trusts every known role; an unknown role is refused like
  // a wrong password.
  auto Fremd = FServer;
  Fremd.replace(Fremd.find("://") + 3, Fremd.find('@') - Fremd.find("://") - 3, "niemand:Geheim123");
  const auto Anmeldung = Meldung(Fremd);
  EXPECT_NE(Anmeldung.find("Anmeldung"), std::string::npos) << Anmeldung;
  EXPECT_EQ(Anmeldung.find("Geheim123"), std::string::npos) << Anmeldung;
}

}  // namespace
