# The template po/Tilvora.pot: the game's texts from the English table (each with its text key as
# the context), then the desktop entry's and the metadata's texts, in one xgettext run.
# usage: cmake -D XGETTEXT=... -D LANGPACK=... -D SOURCE_DIR=... -D WORK_DIR=... -D OUTPUT=...
#              -P make_pot.cmake
file(MAKE_DIRECTORY ${WORK_DIR})
# Both run from the source folder, so that the references are paths in the repository.
execute_process(COMMAND ${LANGPACK} pot po/Tilvora.texts ${WORK_DIR}/texts.pot
                WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND ${XGETTEXT} --from-code=UTF-8 --add-comments --package-name=Tilvora
          --package-version=1.0.0.0 "--copyright-holder=brackwyn game studio"
          --msgid-bugs-address=https://tilvora.example.com --output=${OUTPUT}
          ${WORK_DIR}/texts.pot data/desktop/com.example.tilvora.desktop.in
          data/desktop/com.example.tilvora.metainfo.xml.in
  WORKING_DIRECTORY ${SOURCE_DIR} COMMAND_ERROR_IS_FATAL ANY)
