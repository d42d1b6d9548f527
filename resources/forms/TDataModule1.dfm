object DataModule1: TDataModule1
  OldCreateOrder = False
  Left = 285
  Top = 161
  Height = 540
  Width = 760
  object ADOConnection1: TADOConnection
    LoginPrompt = False
    Mode = cmShareDenyNone
    Provider = 'Microsoft.Jet.OLEDB.4.0'
  end
  object ADO_process_info: TADOQuery
    Connection = ADOConnection1
    CursorType = ctStatic
    LockType = ltBatchOptimistic
    BeforePost = ADO_process_infoBeforePost
    SQL.Strings = (
      'select * from 外协件加工统计表')
    object ADO_process_infoDSDesigner: TWideStringField
      FieldName = '编号'
      Size = 20
    end
    object ADO_process_infoDSDesigner3: TWideStringField
      FieldName = '零件图号'
      Size = 20
    end
    object ADO_process_infoDSDesigner4: TWideStringField
      FieldName = '零件名称'
      Size = 30
    end
    object ADO_process_infoDSDesigner2: TFloatField
      OnChange = ADO_process_infoDSDesigner2Change
      FieldName = '数量'
    end
    object ADO_process_infoDSDesigner5: TWideStringField
      FieldName = '单位'
      Size = 6
    end
    object ADO_process_infoDSDesigner7: TBCDField
      Precision = 6
      OnChange = ADO_process_infoDSDesigner7Change
      FieldName = '单价'
      Size = 2
    end
    object ADO_process_infoDSDesigner8: TBCDField
      Precision = 18
      FieldName = '总价'
      Size = 2
    end
    object ADO_process_infoDSDesigner9: TWideStringField
      FieldName = '加工单位'
      Size = 30
    end
    object ADO_process_infoDSDesigner10: TWideStringField
      FieldName = '加工内容'
      Size = 300
    end
    object ADO_process_infoDSDesigner11: TDateTimeField
      FieldName = '发货日期'
    end
    object ADO_process_infoDSDesigner12: TDateTimeField
      DisplayLabel = '计划收货日期'
      EditMask = '0000/00/00'
      FieldName = '收货日期'
    end
    object ADO_process_infoDSDesigner13: TWideStringField
      FieldName = '备注'
      Size = 20
    end
    object ADO_process_infoDSDesigner14: TWideStringField
      FieldName = '项目名称'
      Size = 20
    end
    object ADO_process_infoDSDesigner15: TFloatField
      FieldName = '剩余累计'
    end
    object ADO_process_infoDSDesigner16: TWideStringField
      FieldName = '制表人'
      Size = 20
    end
    object ADO_process_infoDSDesigner17: TWideStringField
      FieldName = '实到日期'
      Size = 10
    end
    object ADO_process_infoDSDesigner18: TWideStringField
      FieldName = '到货状况'
      Size = 2
    end
    object ADO_process_infoDSDesigner19: TWideStringField
      FieldName = '联系人'
      Size = 50
    end
    object ADO_process_infoDSDesigner20: TWideStringField
      FieldName = '电话'
      Size = 50
    end
    object ADO_process_infoDSDesignerID: TWideStringField
      FieldName = '身份证ID'
      Size = 50
    end
    object ADO_process_infoDSDesigner1st: TFloatField
      FieldName = '1st到货数量'
    end
    object ADO_process_infoDSDesigner2nd: TFloatField
      FieldName = '2nd到货数量'
    end
    object ADO_process_infoDSDesigner3rd: TFloatField
      FieldName = '3rd到货数量'
    end
    object ADO_process_infoDSDesigner21: TFloatField
      FieldName = '计划单价'
    end
    object ADO_process_infoDSDesigner22: TFloatField
      FieldName = '计划总价'
    end
    object ADO_process_infoDSDesigner23: TBooleanField
      FieldName = '两清状况'
      Visible = False
    end
  end
  object ADO_process_info_Master: TADOQuery
    Connection = ADOConnection1
    CursorType = ctStatic
    AfterInsert = ADO_process_info_MasterAfterInsert
    SQL.Strings = (
      'select * from 外协加工编号 order by 外协加工编号,序号')
  end
  object ADO_company: TADOQuery
    Connection = ADOConnection1
    CursorType = ctStatic
    SQL.Strings = (
      'select * from 外协件加工单加工单位')
  end
  object ADO_process_company: TADOQuery
    Connection = ADOConnection1
    SQL.Strings = (
      'select * from 外协件加工单加工单位')
  end
  object ADO_content: TADOQuery
    Connection = ADOConnection1
    SQL.Strings = (
      'select * from 外协加工内容')
  end
  object ADO_unit: TADOQuery
    Connection = ADOConnection1
    CursorType = ctStatic
    SQL.Strings = (
      'select * from 单位表')
  end
  object ADO_item: TADOQuery
    Connection = ADOConnection1
    CursorType = ctStatic
    SQL.Strings = (
      'select * from 项目名称表')
  end
  object ADO_process_find: TADOQuery
    Connection = ADOConnection1
    CursorType = ctStatic
    SQL.Strings = (
      'select * from 外协件加工统计表')
  end
  object ADO_remember_find: TADOQuery
    Connection = ADOConnection1
    CursorType = ctStatic
    SQL.Strings = (
      'select * from 外协件加工统计表 where (not 制表人='''') order by 编号,序号')
    object ADO_remember_findDSDesigner: TWideStringField
      FieldName = '编号'
      Size = 20
    end
    object ADO_remember_findDSDesigner2: TAutoIncField
      ReadOnly = True
      FieldName = '序号'
    end
    object ADO_remember_findDSDesigner3: TWideStringField
      FieldName = '零件图号'
      Size = 20
    end
    object ADO_remember_findDSDesigner4: TWideStringField
      FieldName = '零件名称'
      Size = 30
    end
    object ADO_remember_findDSDesigner5: TFloatField
      FieldName = '数量'
    end
    object ADO_remember_findDSDesigner6: TWideStringField
      FieldName = '单位'
      Size = 6
    end
    object ADO_remember_findDSDesigner7: TBCDField
      Precision = 18
      FieldName = '单价'
      Size = 2
    end
    object ADO_remember_findDSDesigner8: TBCDField
      Precision = 18
      FieldName = '总价'
      Size = 2
    end
    object ADO_remember_findDSDesigner9: TWideStringField
      FieldName = '加工单位'
      Size = 30
    end
    object ADO_remember_findDSDesigner10: TWideStringField
      FieldName = '加工内容'
      Size = 50
    end
    object ADO_remember_findDSDesigner11: TDateTimeField
      FieldName = '发货日期'
    end
    object ADO_remember_findDSDesigner12: TDateTimeField
      DisplayLabel = '计划收货日期'
      FieldName = '收货日期'
    end
    object ADO_remember_findDSDesigner13: TWideStringField
      FieldName = '实到日期'
      Size = 10
    end
    object ADO_remember_findDSDesigner14: TWideStringField
      FieldName = '备注'
      Size = 20
    end
    object ADO_remember_findDSDesigner15: TWideStringField
      FieldName = '到货状况'
      Size = 2
    end
    object ADO_remember_findDSDesigner16: TWideStringField
      FieldName = '制表人'
      Size = 20
    end
    object ADO_remember_findDSDesigner17: TWideStringField
      FieldName = '项目名称'
      Size = 20
    end
    object ADO_remember_findDSDesigner18: TWideStringField
      FieldName = '联系人'
      Size = 50
    end
    object ADO_remember_findDSDesigner19: TWideStringField
      FieldName = '电话'
      Size = 50
    end
    object ADO_remember_findDSDesignerID: TWideStringField
      FieldName = '身份证ID'
      Size = 50
    end
    object ADO_remember_findDSDesigner1st: TFloatField
      OnChange = ADO_remember_findDSDesigner1stChange
      FieldName = '1st到货数量'
    end
    object ADO_remember_findDSDesigner2nd: TFloatField
      OnChange = ADO_remember_findDSDesigner2ndChange
      FieldName = '2nd到货数量'
    end
    object ADO_remember_findDSDesigner3rd: TFloatField
      OnChange = ADO_remember_findDSDesigner3rdChange
      FieldName = '3rd到货数量'
    end
    object ADO_remember_findDSDesigner1st2: TDateTimeField
      FieldName = '1st到货时间'
    end
    object ADO_remember_findDSDesigner2nd2: TDateTimeField
      FieldName = '2nd到货时间'
    end
    object ADO_remember_findDSDesigner3rd2: TDateTimeField
      FieldName = '3rd到货时间'
    end
    object ADO_remember_findDSDesigner20: TFloatField
      FieldName = '累计到货数量'
    end
    object ADO_remember_findDSDesigner21: TBooleanField
      FieldName = '两清状况'
    end
    object ADO_remember_findDSDesigner22: TFloatField
      FieldName = '计划单价'
    end
    object ADO_remember_findDSDesigner23: TFloatField
      FieldName = '计划总价'
    end
    object ADO_remember_findDSDesigner24: TFloatField
      FieldName = '剩余累计'
    end
  end
  object ADO_process_in_products: TADOQuery
    Connection = ADOConnection1
    CursorType = ctStatic
    SQL.Strings = (
      'select * from 外协件加工统计表 where  (两清状况=false) and (not 制表人='''') order by 编号,序号')
    object ADO_process_in_productsDSDesigner: TWideStringField
      FieldName = '编号'
      Size = 20
    end
    object ADO_process_in_productsDSDesigner2: TWideStringField
      FieldName = '零件图号'
      Size = 20
    end
    object ADO_process_in_productsDSDesigner3: TWideStringField
      FieldName = '零件名称'
      Size = 30
    end
    object ADO_process_in_productsDSDesigner23: TFloatField
      OnChange = ADO_process_in_productsDSDesigner23Change
      FieldName = '剩余累计'
    end
    object ADO_process_in_productsDSDesigner4: TWideStringField
      FieldName = '单位'
      Size = 6
    end
    object ADO_process_in_productsDSDesigner7: TFloatField
      OnChange = ADO_process_in_productsDSDesigner7Change
      FieldName = '计划单价'
    end
    object ADO_process_in_productsDSDesigner8: TFloatField
      FieldName = '计划总价'
    end
    object ADO_process_in_productsDSDesigner9: TWideStringField
      FieldName = '加工单位'
      Size = 30
    end
    object ADO_process_in_productsDSDesigner10: TWideStringField
      FieldName = '加工内容'
      Size = 50
    end
    object ADO_process_in_productsDSDesigner11: TDateTimeField
      FieldName = '发货日期'
    end
    object ADO_process_in_productsDSDesigner12: TWideStringField
      FieldName = '备注'
      Size = 30
    end
    object ADO_process_in_productsDSDesigner13: TWideStringField
      FieldName = '到货状况'
      Size = 2
    end
    object ADO_process_in_productsDSDesigner14: TBooleanField
      FieldName = '两清状况'
    end
  end
  object ADO_sys_user: TADOQuery
    Connection = ADOConnection1
    CursorType = ctStatic
    SQL.Strings = (
      'select * from password1')
    object ADO_sys_userDSDesigner: TWideStringField
      FieldName = '用户名'
      Size = 20
    end
    object ADO_sys_userDSDesigner2: TWideStringField
      FieldName = '密码'
      Size = 128
    end
    object ADO_sys_userDSDesigner3: TWideStringField
      FieldName = '权限'
      Size = 20
    end
    object ADO_sys_userDSDesigner4: TWideStringField
      FieldName = '备注'
      Size = 20
    end
  end
  object ADO_sys_user1: TADOQuery
    Connection = ADOConnection1
    SQL.Strings = (
      'select * from password1')
  end
  object ADO_usercompany: TADOQuery
    Connection = ADOConnection1
    CursorType = ctStatic
    SQL.Strings = (
      'select *  from UserCompanyInfo')
  end
  object ADO_process_info1_dialog: TADOQuery
    Connection = ADOConnection1
    SQL.Strings = (
      'select * from 外协加工编号')
  end
  object ADO_remember_Find_Group_Export1: TADOQuery
    Connection = ADOConnection1
  end
  object ADO_remember_Find_Group_Export2: TADOQuery
    Connection = ADOConnection1
  end
  object DataSource1: TDataSource
    DataSet = ADO_process_info
  end
  object DataSource2: TDataSource
    DataSet = ADO_process_find
  end
  object DataSource3: TDataSource
    DataSet = ADO_process_info_Master
  end
  object DataSource4: TDataSource
    DataSet = ADO_remember_find
  end
  object DataSource6: TDataSource
    DataSet = ADO_sys_user
  end
  object DataSource7: TDataSource
    DataSet = ADO_company
  end
  object DataSource8: TDataSource
    DataSet = ADO_content
  end
  object DataSource9: TDataSource
    DataSet = ADO_item
  end
  object DataSource10: TDataSource
    DataSet = ADO_process_in_products
  end
  object DataSource11: TDataSource
    DataSet = ADO_usercompany
  end
end
