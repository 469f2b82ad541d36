# Tests of the UI text tables, text formatting and value formatting.
tlv_add_test(NAME gui_text_tables LABEL unit SOURCES text_tables_test.cpp DEPS gui)
tlv_add_test(NAME gui_value_format LABEL unit SOURCES value_format_test.cpp DEPS gui)
