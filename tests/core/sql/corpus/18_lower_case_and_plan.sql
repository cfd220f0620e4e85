-- parser error: Statement status code is 257
-- PLAN JOIN reads as a join word inside the WHERE clause.
select r.sql01_key, r.sql01_report_name
from sql01_frreports r
join sql05_frreportserisim e on e.sql01_key = r.sql01_key and e.sys01_key = :sys01_key
where r.sql04_key = 31
plan join (r natural, e index (sql05_pk))
