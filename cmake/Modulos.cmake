# Helpers shared by the subsystem folders.

# The Qt and standard headers nearly every source includes, precompiled once per target. No
# widget header: the layers built without Qt Widgets use the same list.
set(VK_PCH_COMUNS
  <QByteArray> <QDateTime> <QDir> <QFile> <QHash> <QList> <QObject> <QString> <QStringList>
  <QVariant> <QVector> <functional> <memory> <optional> <vector>)

set(VK_DEFINICOES QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER TORNAVO_VERSAO="${PROJECT_VERSION}")

# Test sources are built without optimisation: a third of their compile time is code generation,
# and what they exercise (the libraries) keeps the build's own flags. Their debug information is
# line tables only (-g1): enough for a backtrace of a failing test, at a fraction of the size
# that every test program would otherwise link.
set(VK_OPCOES_TESTE -O0 -g1)

# Two precompiled headers for the whole tree, each built once and reused by every target: one for
# the libraries and programs, one with GoogleTest and GoogleMock for the test programs (their
# headers are most of a test file's compile time). A header per target cost more than it saved.
# GCC refuses a precompiled header built with other settings, and then parses the headers as
# usual: -Winvalid-pch makes that visible instead of silently slow.
add_compile_options(-Winvalid-pch)
file(WRITE ${CMAKE_BINARY_DIR}/vk_pch_vazio.cpp "// The shared precompiled headers' own translation unit.\n")
add_library(vk_pch_comum OBJECT ${CMAKE_BINARY_DIR}/vk_pch_vazio.cpp)
target_compile_definitions(vk_pch_comum PRIVATE ${VK_DEFINICOES})
target_link_libraries(vk_pch_comum PRIVATE Qt6::Core)
target_precompile_headers(vk_pch_comum PRIVATE ${VK_PCH_COMUNS})
# The tests' header also holds the widget and SQL headers that most test sources include (a form
# test's batch compiles 10-17 % faster with them; one without forms about as fast as before).
add_library(vk_pch_testes OBJECT ${CMAKE_BINARY_DIR}/vk_pch_vazio.cpp)
target_compile_definitions(vk_pch_testes PRIVATE ${VK_DEFINICOES})
target_link_libraries(vk_pch_testes PRIVATE Qt6::Widgets Qt6::Sql GTest::gtest GTest::gmock)
target_precompile_headers(vk_pch_testes PRIVATE ${VK_PCH_COMUNS} <gtest/gtest.h> <gmock/gmock.h> <QApplication>
  <QCheckBox> <QComboBox> <QLabel> <QLineEdit> <QListWidget> <QPlainTextEdit> <QPointer> <QPushButton>
  <QRadioButton> <QSettings> <QSqlError> <QSqlQuery> <QTabWidget> <QTableView> <QTemporaryDir> <QThread>
  <QTreeWidget> <QWidget>)
# Test code is built without optimisation and with line tables only (vk_teste says why); the header
# must agree, or GCC refuses it.
target_compile_options(vk_pch_testes PRIVATE ${VK_OPCOES_TESTE})

# The include root of one target (a library, a layer, a program, the test kit, a test program): a
# folder of the build tree holding links to its own source folders and to those of every library
# of ours it links, and nothing else. So a file that includes a header of a library above its own,
# or of one it does not link, fails to compile. libs may name targets without folders of their own
# (Qt, GoogleTest): they add none. An interface library (registro) hands its root to what links it.
function(vk_raiz_inclusoes alvo pastas libs)
  foreach(l ${libs})
    get_property(p GLOBAL PROPERTY VK_PASTAS_${l})
    list(APPEND pastas ${p})
  endforeach()
  list(REMOVE_DUPLICATES pastas)
  # A folder inside another of the list comes with it (core/base inside core).
  set(finais)
  foreach(p ${pastas})
    set(dentro FALSE)
    foreach(q ${pastas})
      string(FIND "${p}/" "${q}/" pos)
      if(NOT p STREQUAL q AND pos EQUAL 0)
        set(dentro TRUE)
      endif()
    endforeach()
    if(NOT dentro)
      list(APPEND finais ${p})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY VK_PASTAS_${alvo} ${finais})
  set(raiz ${CMAKE_BINARY_DIR}/vk_inclusoes/${alvo})
  file(REMOVE_RECURSE ${raiz})
  foreach(p ${finais})
    get_filename_component(pai ${raiz}/${p} DIRECTORY)
    file(MAKE_DIRECTORY ${pai})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${p} ${raiz}/${p} SYMBOLIC)
  endforeach()
  get_target_property(tipo ${alvo} TYPE)
  if(tipo STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${alvo} INTERFACE ${raiz})
  else()
    target_include_directories(${alvo} PRIVATE ${raiz})
  endif()
endfunction()

# Compile settings every library and layer of the tree shares; pastas are the target's own source
# folders, relative to the source root.
function(vk_opcoes alvo visibilidade pastas libs)
  set_target_properties(${alvo} PROPERTIES AUTOMOC ON)
  vk_raiz_inclusoes(${alvo} "${pastas}" "${libs}")
  target_compile_definitions(${alvo} ${visibilidade} ${VK_DEFINICOES})
  target_precompile_headers(${alvo} REUSE_FROM vk_pch_comum)
endfunction()

# vk_camada(<nome> PASTA <pasta> LIBS <libs...>): one layer of a library, an object library of the
# sources in <pasta> and its sub-folders that the library then takes in. A layer links only what it names, so a layer
# built without Qt Widgets cannot include a widget header.
function(vk_camada nome)
  cmake_parse_arguments(A "" "PASTA" "LIBS" ${ARGN})
  file(GLOB_RECURSE fontes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${A_PASTA}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${A_PASTA}/*.h)
  add_library(${nome} OBJECT ${fontes})
  file(RELATIVE_PATH pasta ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${A_PASTA})
  vk_opcoes(${nome} PUBLIC "${pasta}" "${A_LIBS}")
  target_link_libraries(${nome} PUBLIC ${A_LIBS})
endfunction()

# vk_biblioteca(<nome> LIBS <libs...> [EXCLUI <pastas...>]): a static library from every source of
# the folder and its sub-folders (but tests/ and the folders named in EXCLUI, which are layers of
# their own); its sql/*.sql, passos/*.tsv, dados/*.tsv and scripts/*.vbs are compiled in as Qt resources under
# :/<nome>/ (resource name <nome>_dados, which a static library loads with Q_INIT_RESOURCE).
function(vk_biblioteca nome)
  cmake_parse_arguments(A "" "" "LIBS;EXCLUI" ${ARGN})
  file(GLOB_RECURSE fontes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER fontes EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/tests/")
  foreach(p ${A_EXCLUI})
    list(FILTER fontes EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${p}/")
  endforeach()
  add_library(${nome} STATIC ${fontes})
  file(RELATIVE_PATH pasta ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  vk_opcoes(${nome} PUBLIC "${pasta}" "${A_LIBS}")
  target_link_libraries(${nome} PUBLIC ${A_LIBS})
  file(GLOB sqls CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sql/*.sql ${CMAKE_CURRENT_SOURCE_DIR}/passos/*.tsv
       ${CMAKE_CURRENT_SOURCE_DIR}/dados/*.tsv ${CMAKE_CURRENT_SOURCE_DIR}/scripts/*.vbs)
  if(sqls)
    set(arquivos)
    foreach(f ${sqls})
      file(RELATIVE_PATH r ${CMAKE_CURRENT_SOURCE_DIR} ${f})
      list(APPEND arquivos ${r})
    endforeach()
    qt_add_resources(${nome} "${nome}_dados" PREFIX "/${nome}" FILES ${arquivos})
  endif()
endfunction()

# The longest test programs, with the seconds each took (each against a test cluster of its own,
# four at a time, as docs/desempenho.md says for the suite's CPU). ctest starts the
# costliest tests first; after a run it goes by the times it measured itself (Testing/Temporary/
# CTestCostData.txt), but a fresh build folder has none and would start them in the order they were
# declared: on two cores the last long ones then ran on at the suite's end with a core idle.
set(VK_CUSTO_TESTES
  dbmaint_interrupcoes 141 serviceorders_telas 86 dbmaint_testes 74 scheduling_programacao 54 dbmaint_login 47
  scheduling_folhas 43 commercial_testes_pedido_interno 42 commercial_testes_pedidos 37 scheduling_servidor 31
  sheets_ficha 29 commercial_testes_nf 26 core_testes 22 sheets_plastico 21 formkit_opcoes 21 sheets_ficha_linhas 20
  scheduling_agrupamento 20 dbmaint_chaves 18 core_testes_principal 18 serviceorders_modulo 17
  serviceorders_roteiros 17)

# vk_teste(<nome> LIBS <libs...>): one test program from the *.cpp files named, run by ctest
# against the private PostgreSQL cluster of this ctest run. It includes from its own folder, the
# test kit and the libraries it names (with the levels below them, their tests' helpers too).
function(vk_teste nome)
  cmake_parse_arguments(A "" "" "FONTES;LIBS" ${ARGN})
  add_executable(${nome} ${A_FONTES} ${PROJECT_SOURCE_DIR}/testkit/principal/MainTeste.cpp)
  file(RELATIVE_PATH pasta ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  vk_raiz_inclusoes(${nome} "${pasta}" "testkit;${A_LIBS}")
  # moc only for the programs with a class of their own that needs it (2 of 81): for the others the
  # automatic moc step scanned every source and compiled an empty file (about 0.3 CPU s a program).
  # Read when CMake runs: a source that gains Q_OBJECT later needs a new cmake run (as a new source
  # does anyway).
  foreach(f ${A_FONTES})
    get_filename_component(f ${f} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "\\.cpp$" ".h" h ${f})
    set(classes)
    foreach(a ${f} ${h})
      if(EXISTS ${a})
        file(STRINGS ${a} c REGEX "Q_(OBJECT|GADGET|NAMESPACE)")
        list(APPEND classes ${c})
      endif()
    endforeach()
    if(classes)
      set_target_properties(${nome} PROPERTIES AUTOMOC ON)
      break()
    endif()
  endforeach()
  target_precompile_headers(${nome} REUSE_FROM vk_pch_testes)
  target_compile_options(${nome} PRIVATE ${VK_OPCOES_TESTE})
  # A test program's own moc file is nearly always empty (its sources include their .moc files):
  # loading the large precompiled header for it cost more than compiling it.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${nome}_autogen/mocs_compilation.cpp
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  target_link_libraries(${nome} PRIVATE testkit ${A_LIBS} GTest::gtest GTest::gmock)
  add_test(NAME ${nome} COMMAND ${nome})
  set_tests_properties(${nome} PROPERTIES
    FIXTURES_REQUIRED cluster_pg
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VK_TESTE_PG=${VK_PASTA_CLUSTER_TESTE}"
    TIMEOUT 900)
  list(FIND VK_CUSTO_TESTES ${nome} i)
  if(i GREATER_EQUAL 0)
    math(EXPR i "${i} + 1")
    list(GET VK_CUSTO_TESTES ${i} custo)
    set_tests_properties(${nome} PROPERTIES COST ${custo})
  endif()
endfunction()
