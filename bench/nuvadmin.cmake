nuv_bench(bench_nuvadmin SOURCES NuvadminBench.cpp LIBS nuvadmin_lib)
