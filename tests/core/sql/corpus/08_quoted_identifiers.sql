SELECT "Key", "Name", "Odd ""quoted"" column", 'it''s a ''string''' AS "Note"
FROM "Mixed Case Table" "t"
WHERE "t"."Name" <> '' AND "t"."Name" NOT LIKE '%''%'
