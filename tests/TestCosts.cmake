# Read by ctest: the tests that take longest, with their seconds on two busy
# cores, so that a parallel run starts them first instead of ending on them.
# A clean clone has no timings of an earlier run, and ctest would otherwise
# start these in the order the programs list them, the longest near the end.
# Timings ctest kept from an earlier run still order every other test.
set(kv_costs
    "WorkstationsTest\\..*/Postgres" 45
    "WorkstationsTest\\..*/Sqlite" 25
    "PowerCutTest\\.AKilledSaveLeavesWholeBillsOnly/Postgres" 60
    "PowerCutTest\\.AKilledSaveLeavesWholeBillsOnly/Sqlite" 30
    "PowerCutTest\\.AKilledTransfer.*/Postgres" 30
    "PowerCutTest\\.AKilledTransfer.*/Sqlite" 20
    "PowerCutTest\\.AKilledCarry.*/Postgres" 30
    "ReadBackTest\\." 40
    "LocationRegistryTest\\..*/Postgres" 25
    "BackupTest\\..*/Postgres" 25
    "NumberBarTest\\." 30
    "MDIPharmaTest\\.ExitWithBackup" 25
    "SchemaTest\\..*/Postgres" 15
    "AccountInUseTest\\..*/Postgres" 15
    "OpenBalCrashTest\\..*/Postgres" 15
    "PurchaseImportTest\\..*/Postgres" 13
    "(VoucherWindowEntryTest|VoucherWindowTest|CashVoucherWindowTest|frmLoginTest|frmActMstTest)\\..*/Postgres" 12
    "(VoucherWindowEntryTest|VoucherWindowTest|CashVoucherWindowTest|frmLoginTest)\\..*/Sqlite" 9)

foreach(program IN LISTS KV_TEST_PROGRAMS)
  foreach(test IN LISTS ${program}_TESTS)
    set(rules ${kv_costs})
    while(rules)
      list(POP_FRONT rules pattern seconds)
      if(test MATCHES "${pattern}")
        set_tests_properties("${test}" PROPERTIES COST ${seconds})
        break()
      endif()
    endwhile()
  endforeach()
endforeach()
