// The program-wide settings of a running program: the terminal's configuration record, the
// shared settings record, the print selection and the state every command reads. Named like the
// fields and settings they hold. One per running program; nothing here is global.
#pragma once

#include <array>
#include <string>

#include "base/date.h"
#include "base/decimal.h"
#include "store/workspace.h"

namespace kx::store {

struct Globals : Settings {
  // Identity and folders (Settings holds NUSU, ARQDEF, LOCARQ, LOCTRAB, CPF, NOMECONTR).
  std::string ROTADEF;    // program folder
  std::string DIRDEF;     // raw value of DKAPRIX
  std::string ROTADOANO;  // current work folder as stored
  std::string ROTA;       // ROTADOANO trimmed
  std::string DIRORIG;    // LOCARQ at start-up: where searches in other folders come back to
  std::string DIRTRAB;    // auxiliary folder
  std::string DIRPROV;    // folder of the last carry-over
  std::string DIRINST;    // folder of last year's program
  std::string ROTAANTER;  // last year's program folder
  std::string ROTAREANT;  // last year's transmitted declarations of the official program
  std::string ROTARECEI;  // data folder of the official program
  std::string ROTAJAVA;   // the same, used for the hand-over
  std::string LOCIRPF;    // ROTAJAVA with a final "/", or empty
  std::string ROTABACK;   // last backup destination
  std::string XDRIVE = "A";

  // Operator.
  std::string NOMEAG;
  std::string ULT_CPF;
  std::string DESTINO;  // the destination of the last transfer, proposed again
  bool QUERSEN = false;
  int ULT_TER = 0;
  int ULT_MOD = 1;

  // Behaviour.
  std::string OPCIRPF = "J";
  int OPCFIM = 0;
  int OPTTRAN = 0;
  int SOESTE = 9;
  int ENV_STAT = 2;
  int OPC_TRAN = 7;
  int STATRAVA = 0;
  int TEMP_SAL = 15;
  int TEMP_DES = 4;
  int COMO_SAL = 0;
  Decimal VAL_SEG = "4.00"_dec;
  Decimal VAL_BYTE = "3.00"_dec;
  Decimal VAL_MIN = "120.00"_dec;
  std::array<Date, 8> DAT_VENC{};  // VCTO1..VCTO8
  Decimal NVALDOLAR = "2.6556"_dec;
  std::string CVALDOLAR = "2.6556";  // STR(NVALDOLAR, 6, 4)
  Decimal VAL_CPMF;
  std::string VER_ATUAL;
  std::string PROGCOMP = "N";
  std::string PROCESSA = "N";
  Date ULTBACK;
  long BOL_NOSNRO = 0;
  int BOL_BANCO = 341;
  std::string SER_SMTP, NOM_USUA, EMA_USUA, SEN_USUA, MEMORIZ;

  // Print selection.
  int QUEIMP = 1, QUEMOD = 1, QUEPAG = 1, QUECON = 1;
  std::string MOSIMP = "S", MOSTEL = "S", MOSCPF;
  int COMPAGA = 1;
  std::string IMPBEM = "1", IMPBAL = "1";
  int MARESQ = 0, INIFOL = 0, LINETI = 6, NRO_LIN = 60, NRO_VIAS = 1;
  std::string VIAS_CAR = "1";  // NRO_VIAS as one character
  int NDESINI = 1, NDESFIM = 99;  // the payment or asset code range last asked

  // The terminal's printer record (CONFIMP) and the control strings built from its sequences.
  int NROIMPR = 1;
  std::string LOCIMPR = "L";  // "L" local, "R" network
  int NROLPT = 1, NROCOM = 0;  // parallel and serial port numbers; both 0: a file
  std::string SAIDAPR;        // output file name without extension
  std::string NOMEIMP = "NAO DOS";  // printer model; "NAO DOS" prints through the system
  std::string NOMEREDE;       // the system printer's name
  // Control sequences as typed: normal, condensed, proportional, expanded on "//" off.
  std::string SEQ0 = "<018>", SEQ1 = "<015>", SEQ2 = "<027>A", SEQ3 = "<014>//<020>";
  std::array<std::string, 5> STRING{};  // STRING0..STRING4: the sequences as bytes
  int TEM_LASER = 0;          // where a sequence carries the laser marker; 0: none

  // The calendar, on today at start-up.
  Date DATCALEN;        // the selected date
  Date HOJE;            // the date the calendar counts from
  int DIA = 0, MESCALEN = 0, ANOCALEN = 0;
  std::string CARDIA, CARMES, CARANO;  // STRZERO(DIA, 2), STRZERO(MESCALEN, 2), STR(ANOCALEN, 4)
  std::string POSCALEN;  // "01/" + CARMES + "/" + CARANO
  int DIAINIC = 0;       // weekday of the first of the month, 1 = Sunday

  // State of the running program.
  int OPCAO_1 = 0;              // main-menu command being carried out
  bool LESTOUNADECL = false;    // a declaration is open full screen: the main menu is inert
  bool LRECUPERA = false;       // an interrupted declaration is being restored
  bool imported = false;        // an import wrote into the work folder: reindexed at exit

  // Taxpayers chosen in the lookups of the maintenance, e-mail and bank slip forms.
  std::string CPF1 = std::string(11, ' '), CPF2 = std::string(11, ' ');  // a CPF range
  std::string CPFEMAIL = std::string(11, ' ');    // the taxpayer of an e-mail
  std::string CEMAIL_ENV = std::string(41, ' ');  // its address
  std::string CPFSAC = std::string(11, ' ');      // the payer of a bank slip
  std::string NOMESAC = std::string(30, ' ');     // its name
};

}  // namespace kx::store
