select first 20 skip 40 distinct m.MAL02_CAR_NO, m.MAL02_CR_DATE
from MAL02_IO_RECORDS m
where m.MAL02_CAR_NO starting with 'CA'
order by m.MAL02_CR_DATE desc nulls last
