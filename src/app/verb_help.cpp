/*
 * Prints the usage text and the version on standard output; both verbs ignore their arguments and
 * return 0, so "kaprix --help extra" still succeeds.
 */
#include <cstdio>

#include "app/verbs.h"

namespace kx::app {

// The usage text is one literal passed to a single fputs with no format, so a percent sign in it
// needs no escaping. For each verb it gives the arguments, what the verb prints and, for id and
// import, the exit status. Keep it in step with main's verb table and with verbs.h when a verb or
// its arguments change.
int verb_help(const Args&) {
  // The literal has no _cp suffix, so its accented letters go out in the source file's own
  // encoding and are not converted to CP850 like the DARF messages. It goes to stdout rather than
  // stderr, so the help can be piped or paged.
  std::fputs(
      "Uso: kaprix COMANDO [ARGUMENTOS]\n"
      "\n"
      "  kaprix [NN]\n"
      "      Inicia o programa no terminal NN (um ou dois dígitos; a variável TERMINAL\n"
      "      prevalece). Sem número válido, o programa pergunta o terminal quando a sua\n"
      "      pasta está numa rede (NFS, SMB) e usa \"00\" numa pasta local. A pasta do\n"
      "      programa é DKAPRIX ou a atual.\n"
      "\n"
      "  kaprix id cpf|cnpj|nit NUMERO...\n"
      "      Confere os dígitos verificadores. Para cada número, uma linha: o número\n"
      "      formatado e \"valido\" ou \"invalido (digitos corretos: DD)\".\n"
      "      Sai com 0 quando todos são válidos, 1 quando algum não é.\n"
      "\n"
      "  kaprix mask MASCARA VALOR\n"
      "      Mostra VALOR formatado pela máscara, entre colchetes. VALOR é um número com\n"
      "      \".\" para os decimais, uma data dd/mm/aaaa ou um texto; máscaras com R, X ou !\n"
      "      no modelo formatam o valor como texto.\n"
      "      Exemplo: kaprix mask \"@E 999,999.99\" -1500   ->   [ -1.500,00]\n"
      "\n"
      "  kaprix install PASTA\n"
      "      Prepara a pasta do programa: tabelas do sistema, tabelas de referência e as\n"
      "      vinte tabelas de declarações. Nunca sobrescreve uma tabela que já existe.\n"
      "\n"
      "  kaprix reftab import TABELA ARQUIVO\n"
      "      Substitui as linhas de uma tabela de referência pelas de um arquivo CSV\n"
      "      (UTF-8, cabeçalho com os nomes dos campos) e mostra quantas são.\n"
      "\n"
      "  kaprix calc --folder PASTA CPF [--model C|S] [--detail]\n"
      "      Calcula uma declaração e mostra uma linha NOME=VALOR para cada campo que o\n"
      "      cálculo preenche, depois os avisos. Não altera nada.\n"
      "  kaprix calc --folder PASTA --all --write\n"
      "      Recalcula e grava todas as declarações da pasta; as abertas num terminal são\n"
      "      puladas e informadas.\n"
      "\n"
      "  kaprix generate --folder PASTA --count N [--seed S]\n"
      "      Preenche a pasta com N declarações sintéticas, as mesmas para a mesma semente.\n"
      "\n"
      "  kaprix list --folder PASTA [--order cpf|nome|status]\n"
      "      Lista os contribuintes da pasta em CSV (UTF-8, com cabeçalho): CPF, nome,\n"
      "      código do status, imposto a pagar e a restituir. Não altera nada.\n"
      "\n"
      "  kaprix check --folder PASTA [--write] [CPF...]\n"
      "      Confere as declarações (as dos CPFs dados, ou todas): uma linha por erro\n"
      "      encontrado e os totais. Com --write grava-os nas notas de cada uma.\n"
      "\n"
      "  kaprix export --folder PASTA [--to PASTA_DADOS] [--force] CPF...|--all\n"
      "      Transfere as declarações (as dos CPFs dados, ou todas) para a pasta de dados\n"
      "      do programa da receita (ROTAJAVA do terminal, ou\n"
      "      ~/ProgramasRFB/IRPF2015/aplicacao/dados): o arquivo de cada CPF e depois a\n"
      "      lista de declarações. Uma linha por contribuinte e o total. Sem --force não\n"
      "      transfere declaração com caixa negativo ou já entregue.\n"
      "\n"
      "  kaprix import --folder PASTA [--mode whole|gains|receipts|rural|draft] [--retifica]\n"
      "               ARQUIVO|PASTA...\n"
      "      Importa as declarações dos arquivos do programa da receita (.DEC, .DBK, .BAK\n"
      "      de 2014 ou 2015; de uma PASTA, todos os contribuintes encontrados) para a\n"
      "      pasta de trabalho: uma linha por arquivo, os avisos e o total. Declaração\n"
      "      Final ou de Saída só com --retifica. Sai com 1 quando algum foi recusado.\n"
      "\n"
      "  kaprix keys\n"
      "      Teste do terminal: mostra o nome e o número de cada tecla lida, os bytes\n"
      "      que o terminal mandou, o texto colado e os cliques. Esc duas vezes termina.\n"
      "      Não precisa da pasta do programa.\n"
      "\n"
      "  kaprix --version    mostra a versão\n"
      "  kaprix --help       mostra esta ajuda\n",
      stdout);
  return 0;
}

int verb_version(const Args&) {
  // %s reads KX_VERSION as a C string, so it must expand to a string literal or a char pointer.
  std::printf("kaprix %s\n", KX_VERSION);
  return 0;
}

}  // namespace kx::app
