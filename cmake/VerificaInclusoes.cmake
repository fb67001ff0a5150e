# Checks the direction of every project include: a file may include headers of its own level and
# of the levels below it, never above. Run as: cmake -DRAIZ=<source folder> -P VerificaInclusoes.cmake
# Levels: the four layers of core/, then the subsystems in their building order. A subsystem's
# tests/ folder has its subsystem's level (core/tests that of core's top layer) and may also use
# testkit/; registro/ (every subsystem's registration) sits above every subsystem; testkit/, bench/
# and app/ are not checked here (nothing may include app/ or bench/; the test kit's include root
# holds it to core/). The report engine (formkit/relatorios/) is part of formkit and has its level:
# every subsystem above the kit includes it.

# The build folder holds links to the source folders (the include roots): never followed.
cmake_policy(SET CMP0009 NEW)
if(NOT RAIZ)
  message(FATAL_ERROR "RAIZ não informada")
endif()

set(niveis
  core/base 0 core/dados 1 core/servicos 2 core/telas 3 core/tests 3 dbmaint 10 formkit 20 masterdata 30
  sheets 40 serviceorders 50 scheduling 60 commercial 70 projects 80 reports 90 stock 100
  integration 110 aftersales 120
  registro 1000)

# The level of a path relative to the source folder, or -1 when it belongs to no level.
function(nivel_de caminho saida)
  set(r -1)
  list(LENGTH niveis n)
  math(EXPR ultimo "${n} - 1")
  foreach(i RANGE 0 ${ultimo} 2)
    list(GET niveis ${i} pasta)
    math(EXPR j "${i} + 1")
    list(GET niveis ${j} v)
    string(LENGTH "${pasta}/" tam)
    string(SUBSTRING "${caminho}" 0 ${tam} inicio)
    if(inicio STREQUAL "${pasta}/")
      set(r ${v})
      break()
    endif()
  endforeach()
  set(${saida} ${r} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE arquivos RELATIVE ${RAIZ} ${RAIZ}/*.h ${RAIZ}/*.cpp)
set(erros "")
foreach(arq ${arquivos})
  if(arq MATCHES "^(build|\\.|testkit/|bench/|app/)")
    continue()
  endif()
  nivel_de("${arq}" nivel)
  if(nivel EQUAL -1)
    continue()
  endif()
  set(teste FALSE)
  if(arq MATCHES "/tests/")
    set(teste TRUE)
  endif()
  file(STRINGS ${RAIZ}/${arq} linhas REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(l ${linhas})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${l}")
    if(inc MATCHES "^(app|bench)/")
      list(APPEND erros "${arq}: inclui ${inc} (nada inclui o programa nem os benchmarks)")
      continue()
    endif()
    if(inc MATCHES "^testkit/")
      if(NOT teste)
        list(APPEND erros "${arq}: inclui ${inc} (só os testes usam o testkit)")
      endif()
      continue()
    endif()
    nivel_de("${inc}" alvo)
    if(alvo GREATER nivel)
      list(APPEND erros "${arq}: inclui ${inc}, de um nível acima do seu")
    endif()
  endforeach()
endforeach()

if(erros)
  list(LENGTH erros n)
  string(REPLACE ";" "\n" texto "${erros}")
  message(FATAL_ERROR "${n} inclusão(ões) na direção errada:\n${texto}")
endif()
message(STATUS "Inclusões na direção certa.")
